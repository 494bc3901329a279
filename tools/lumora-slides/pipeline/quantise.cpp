#include "pipeline/quantise.h"

#include <algorithm>
#include <cmath>

#include "pipeline/dither.h"
#include "platform/colour.h"
#include "pipeline/palette.h"

uint8_t expandComponent(uint8_t value, int bits) {
    if (bits == 6) return platform::widenComponent(value); // as the screen shows it
    unsigned top = (1u << bits) - 1;
    return static_cast<uint8_t>((value * 255u + top / 2) / top);
}

uint8_t reduceComponent(uint8_t value, int bits) {
    unsigned top = (1u << bits) - 1;
    return static_cast<uint8_t>((value * top + 127u) / 255u);
}

namespace {

// The palette entry nearest to `want` among the `bits`-bit values, per
// component, as the screen shows them.
uint8_t nearestOnGrid(float want, int bits) {
    int top = (1 << bits) - 1;
    int guess = reduceComponent(static_cast<uint8_t>(std::lround(std::clamp(want, 0.0f, 255.0f))), bits);
    int best = guess;
    for (int v = std::max(0, guess - 1); v <= std::min(top, guess + 1); ++v)
        if (std::fabs(expandComponent(static_cast<uint8_t>(v), bits) - want) <
            std::fabs(expandComponent(static_cast<uint8_t>(best), bits) - want))
            best = v;
    return static_cast<uint8_t>(best);
}

uint32_t packed(const std::array<uint8_t, 3>& c) { return uint32_t{c[0]} << 16 | uint32_t{c[1]} << 8 | c[2]; }

struct Grid {
    int bits;
    std::vector<std::array<uint8_t, 3>> palette; // on the grid
    std::vector<std::array<float, 3>> shown;     // as displayed

    void set(size_t entry, const std::array<uint8_t, 3>& value) {
        palette[entry] = value;
        for (int k = 0; k < 3; ++k) shown[entry][k] = expandComponent(value[k], bits);
    }
};

std::array<uint8_t, 3> onGrid(const uint8_t* pixel, int bits) {
    return {reduceComponent(pixel[0], bits), reduceComponent(pixel[1], bits), reduceComponent(pixel[2], bits)};
}

float distance(const uint8_t* pixel, const std::array<float, 3>& shown) {
    float sum = 0;
    for (int k = 0; k < 3; ++k) sum += (pixel[k] - shown[k]) * (pixel[k] - shown[k]);
    return sum;
}

// Lloyd's iterations with every entry kept on the grid: each entry moves to
// the grid point nearest the mean of its pixels, so that the colours are
// chosen for the precision the palette stores rather than rounded after.
// Entries that fall on the same point, or serve no pixel, are given the
// grid colours of the pixels served worst.
void refineOnGrid(const uint8_t* rgb, size_t pixels, Grid& grid, int rounds) {
    std::vector<uint8_t> indices;
    for (int round = 0; round < rounds; ++round) {
        mapToNearest(rgb, pixels, grid.shown, indices);
        std::vector<std::array<double, 4>> sums(grid.palette.size(), {0, 0, 0, 0});
        for (size_t p = 0; p < pixels; ++p) {
            auto& s = sums[indices[p]];
            for (int k = 0; k < 3; ++k) s[static_cast<size_t>(k)] += rgb[3 * p + static_cast<size_t>(k)];
            s[3] += 1;
        }
        std::vector<uint32_t> taken;
        std::vector<size_t> spare;
        for (size_t e = 0; e < grid.palette.size(); ++e) {
            if (sums[e][3] > 0)
                grid.set(e, {nearestOnGrid(float(sums[e][0] / sums[e][3]), grid.bits),
                             nearestOnGrid(float(sums[e][1] / sums[e][3]), grid.bits),
                             nearestOnGrid(float(sums[e][2] / sums[e][3]), grid.bits)});
            uint32_t key = packed(grid.palette[e]);
            if (sums[e][3] == 0 || std::find(taken.begin(), taken.end(), key) != taken.end()) spare.push_back(e);
            else taken.push_back(key);
        }
        if (spare.empty()) continue;
        // The worst-served pixels first; ties by position, so the result
        // never depends on anything but the picture.
        std::vector<size_t> order(pixels);
        for (size_t p = 0; p < pixels; ++p) order[p] = p;
        std::vector<float> error(pixels);
        for (size_t p = 0; p < pixels; ++p) error[p] = distance(rgb + 3 * p, grid.shown[indices[p]]);
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return error[a] > error[b]; });
        size_t next = 0;
        for (size_t e : spare) {
            while (next < pixels && std::find(taken.begin(), taken.end(), packed(onGrid(rgb + 3 * order[next], grid.bits))) != taken.end())
                ++next;
            if (next == pixels) break;
            std::array<uint8_t, 3> value = onGrid(rgb + 3 * order[next], grid.bits);
            grid.set(e, value);
            taken.push_back(packed(value));
        }
    }
}

// Where an entry serves no pixel, one pixel that shares its entry with
// others takes it: a pixel whose own grid colour the entry is, or else the
// worst served, the entry moved to that pixel's grid colour. No palette
// entry is wasted while the picture has colours to fill it.
void useEveryEntry(const uint8_t* rgb, size_t pixels, Grid& grid, std::vector<uint8_t>& indices) {
    std::vector<size_t> users(grid.palette.size(), 0);
    for (uint8_t i : indices) ++users[i];
    std::vector<uint32_t> taken;
    for (const auto& c : grid.palette) taken.push_back(packed(c));
    for (size_t e = 0; e < grid.palette.size(); ++e) {
        if (users[e]) continue;
        size_t chosen = pixels;
        for (size_t p = 0; p < pixels && chosen == pixels; ++p)
            if (users[indices[p]] > 1 && packed(onGrid(rgb + 3 * p, grid.bits)) == taken[e]) chosen = p;
        if (chosen == pixels) {
            float worst = -1;
            for (size_t p = 0; p < pixels; ++p) {
                if (users[indices[p]] < 2) continue;
                float error = distance(rgb + 3 * p, grid.shown[indices[p]]);
                if (error > worst && std::find(taken.begin(), taken.end(), packed(onGrid(rgb + 3 * p, grid.bits))) == taken.end())
                    worst = error, chosen = p;
            }
            if (chosen == pixels) continue; // the picture has no colour left to give it
            grid.set(e, onGrid(rgb + 3 * chosen, grid.bits));
            taken[e] = packed(grid.palette[e]);
        }
        --users[indices[chosen]];
        indices[chosen] = static_cast<uint8_t>(e);
        ++users[e];
    }
}

} // namespace

void quantise(const uint8_t* rgb, int width, int height, int colours, int bits, Dither dither, Quantised& out) {
    size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::vector<std::array<float, 3>> chosen = choosePalette(rgb, pixels, std::clamp(colours, 1, 256));
    Grid grid{bits, {}, {}};
    for (const auto& entry : chosen) {
        grid.palette.push_back({});
        grid.shown.push_back({});
        grid.set(grid.palette.size() - 1,
                 {nearestOnGrid(entry[0], bits), nearestOnGrid(entry[1], bits), nearestOnGrid(entry[2], bits)});
    }
    refineOnGrid(rgb, pixels, grid, 4);
    std::vector<uint8_t> plain;
    mapToNearest(rgb, pixels, grid.shown, plain);
    if (dither == Dither::Off) {
        out.indices = std::move(plain);
    } else {
        std::vector<uint8_t> dithered(pixels, 0);
        ditherToPalette(rgb, width, height, grid.shown, dithered);
        if (dither == Dither::On) {
            out.indices = std::move(dithered);
        } else {
            std::vector<uint8_t> where = ditherWins(rgb, width, height, grid.shown, plain, dithered, 16, 10);
            out.indices.assign(pixels, 0);
            ditherToPalette(rgb, width, height, grid.shown, out.indices, where.data());
        }
    }
    useEveryEntry(rgb, pixels, grid, out.indices);
    out.palette = grid.palette;
}
