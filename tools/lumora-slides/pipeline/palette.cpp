/*
 * Chooses a palette from a picture's distinct colours and their counts. choosePalette builds the
 * histogram, initialPalette splits it into boxes and takes each box's mean, and refine then moves
 * those means towards the colours they serve. A box is a range of the one shared colour array,
 * which splitBox reorders only within that box, so the other boxes' ranges stay valid. All sums
 * are weighted by count, so a common colour pulls harder than a rare one.
 */
#include "pipeline/palette.h"

#include <algorithm>
#include <cmath>

#include "pipeline/nearest_colour.h"

namespace {


struct Colour {
    float v[3];
    float count;
};

struct Box {
    size_t begin, end;
    double error; // summed squared distance to the box's mean
};

// The distinct colours of the picture with how often each occurs.
std::vector<Colour> histogram(const uint8_t* rgb, size_t pixels) {
    std::vector<uint32_t> packed(pixels);
    // One number per pixel puts equal colours side by side once sorted, so each run below is one
    // colour and its length the count.
    for (size_t i = 0; i < pixels; ++i)
        packed[i] = static_cast<uint32_t>(rgb[3 * i]) << 16 | static_cast<uint32_t>(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
    std::sort(packed.begin(), packed.end());
    std::vector<Colour> colours;
    for (size_t i = 0; i < pixels;) {
        size_t j = i;
        while (j < pixels && packed[j] == packed[i]) ++j;
        uint32_t p = packed[i];
        colours.push_back({{float(p >> 16), float((p >> 8) & 255), float(p & 255)}, float(j - i)});
        i = j;
    }
    return colours;
}

// Running totals from which the error about the mean follows without a second pass, and which can
// be subtracted to get the rest of a box.
struct Sums {
    double n = 0, s[3] = {0, 0, 0}, sq = 0;
    void add(const Colour& c) {
        n += c.count;
        for (int k = 0; k < 3; ++k) {
            s[k] += c.count * c.v[k];
            sq += c.count * c.v[k] * c.v[k];
        }
    }
    // The sum of squares less the squared sum over n. For single values 0 and 10 in one component:
    // 100 - 10 * 10 / 2 = 50, the same as 25 + 25 about the mean 5.
    double error() const { return n > 0 ? sq - (s[0] * s[0] + s[1] * s[1] + s[2] * s[2]) / n : 0; }
};

double boxError(const std::vector<Colour>& c, size_t begin, size_t end) {
    Sums sums;
    for (size_t i = begin; i < end; ++i) sums.add(c[i]);
    return sums.error();
}

// Orders c[begin, end) by one component; the components are whole numbers
// 0..255 here, so a counting sort does it in one pass.
void sortAlong(std::vector<Colour>& c, size_t begin, size_t end, int axis) {
    // Counts go one slot up, so after the running sum start[b] is the first place for value b;
    // value 255 needs slot 256, hence 257.
    size_t start[257] = {};
    auto bucket = [axis](const Colour& colour) { return static_cast<size_t>(std::clamp(static_cast<int>(colour.v[axis]), 0, 255)); };
    for (size_t i = begin; i < end; ++i) ++start[bucket(c[i]) + 1];
    for (size_t b = 1; b < 257; ++b) start[b] += start[b - 1];
    std::vector<Colour> sorted(end - begin);
    for (size_t i = begin; i < end; ++i) sorted[start[bucket(c[i])]++] = c[i];
    std::copy(sorted.begin(), sorted.end(), c.begin() + static_cast<long>(begin));
}

// Splits the box along its widest axis where the two halves' errors sum least.
Box splitBox(std::vector<Colour>& c, Box& box) {
    Sums all;
    for (size_t i = box.begin; i < box.end; ++i) all.add(c[i]);
    int axis = 0;
    double best = -1;
    for (int k = 0; k < 3; ++k) {
        double sq = 0;
        for (size_t i = box.begin; i < box.end; ++i) sq += c[i].count * c[i].v[k] * c[i].v[k];
        // The spread along one component, weighted by count and not divided by it, which does not
        // change which axis is widest.
        double variance = sq - all.s[k] * all.s[k] / all.n;
        if (variance > best) best = variance, axis = k;
    }
    sortAlong(c, box.begin, box.end, axis);
    Sums left;
    size_t at = box.begin + 1;
    double lowest = INFINITY;
    // Stops one short of the end so that neither half is empty. For single colours at 0, 10 and
    // 100 along the axis, cutting after 0 costs 4050 and after 10 costs 50, so `at` becomes begin
    // + 2.
    for (size_t i = box.begin; i + 1 < box.end; ++i) {
        left.add(c[i]);
        Sums right = all;
        right.n -= left.n, right.sq -= left.sq;
        for (int k = 0; k < 3; ++k) right.s[k] -= left.s[k];
        double sum = left.error() + right.error();
        if (sum < lowest) lowest = sum, at = i + 1;
    }
    Box upper{at, box.end, boxError(c, at, box.end)};
    box = {box.begin, at, boxError(c, box.begin, at)};
    return upper;
}

std::vector<std::array<float, 3>> initialPalette(std::vector<Colour>& c, int colours) {
    std::vector<Box> boxes{{0, c.size(), boxError(c, 0, c.size())}};
    while (boxes.size() < static_cast<size_t>(colours)) {
        auto worst = std::max_element(boxes.begin(), boxes.end(),
                                      [](const Box& a, const Box& b) { return a.error < b.error; });
        // The palette may end up smaller than asked for, as when the picture has fewer distinct
        // colours. The size test also stops a box of one colour whose error is not quite 0 from
        // rounding.
        if (worst->error <= 0 || worst->end - worst->begin < 2) break;
        // `worst` points into `boxes`, so the split must finish before push_back, which may move
        // the vector.
        Box upper = splitBox(c, *worst);
        boxes.push_back(upper);
    }
    std::vector<std::array<float, 3>> palette;
    for (const Box& box : boxes) {
        Sums sums;
        for (size_t i = box.begin; i < box.end; ++i) sums.add(c[i]);
        palette.push_back({float(sums.s[0] / sums.n), float(sums.s[1] / sums.n), float(sums.s[2] / sums.n)});
    }
    return palette;
}

// Lloyd's iterations over the distinct colours, weighted by their counts.
void refine(const std::vector<Colour>& c, std::vector<std::array<float, 3>>& palette, int rounds) {
    std::vector<int> assigned(c.size(), -1);
    for (int round = 0; round < rounds; ++round) {
        // Built anew each round because the entries moved at the end of the last one.
        NearestColour nearest = nearestColourIndex(palette);
        std::vector<std::array<double, 4>> sums(palette.size(), {0, 0, 0, 0});
        for (size_t i = 0; i < c.size(); ++i) {
            const Colour& colour = c[i];
            // The colour's entry from the round before is the hint; it is -1, meaning none, in the
            // first round.
            assigned[i] = findNearest(nearest, colour.v, assigned[i]);
            std::array<double, 4>& s = sums[static_cast<size_t>(assigned[i])];
            for (int k = 0; k < 3; ++k) s[k] += colour.count * colour.v[k];
            s[3] += colour.count;
        }
        // An entry that drew no colours stays where it is, which avoids dividing by a zero weight
        // and keeps the palette's size.
        for (size_t i = 0; i < palette.size(); ++i)
            if (sums[i][3] > 0)
                for (int k = 0; k < 3; ++k) palette[i][k] = float(sums[i][k] / sums[i][3]);
    }
}

} // namespace

std::vector<std::array<float, 3>> choosePalette(const uint8_t* rgb, size_t pixels, int colours) {
    std::vector<Colour> c = histogram(rgb, pixels);
    std::vector<std::array<float, 3>> palette = initialPalette(c, colours);
    refine(c, palette, 3);
    return palette;
}
