#include "picture/shrink.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "picture/on_black.h"

namespace {

// Linear light in whole numbers: the sums stay exact, and the tables below
// are made by the compiler from + - * / alone, so the tool and the maker
// page's WebAssembly reduce every picture to the same bytes.
constexpr uint32_t LinearOne = 1u << 20;

constexpr double fifthRoot(double x) {
    double y = 1;
    for (int i = 0; i < 60; ++i) y = (4 * y + x / (y * y * y * y)) / 5;
    return y;
}

// sRGB's curve from a stored value (0 to 1) to linear light.
constexpr double linearOf(double stored) {
    if (stored <= 0.04045) return stored / 12.92;
    double x = (stored + 0.055) / 1.055;
    double root = fifthRoot(x);
    return x * x * root * root; // x to the power 2.4
}

constexpr std::array<uint32_t, 256> makeLinear() {
    std::array<uint32_t, 256> table{};
    for (int c = 0; c < 256; ++c) table[c] = static_cast<uint32_t>(linearOf(c / 255.0) * LinearOne + 0.5);
    return table;
}

// Where linear light turns from each stored value to the next: halfway
// between them as stored, as the fit's resampler rounds.
constexpr std::array<uint32_t, 255> makeSteps() {
    std::array<uint32_t, 255> table{};
    for (int c = 0; c < 255; ++c) table[c] = static_cast<uint32_t>(linearOf((c + 0.5) / 255.0) * LinearOne + 0.5);
    return table;
}

constexpr std::array<uint32_t, 256> Linear = makeLinear();
constexpr std::array<uint32_t, 255> Steps = makeSteps();

// The stored value each 4096th of linear light starts at: the steps between
// stored values are all wider than that (the narrowest, near black, a
// 3300th), so at most one is left to take.
constexpr int BucketShift = 8;
constexpr std::array<uint8_t, (LinearOne >> BucketShift) + 1> makeBuckets() {
    std::array<uint8_t, (LinearOne >> BucketShift) + 1> table{};
    int stored = 0;
    for (size_t bucket = 0; bucket < table.size(); ++bucket) {
        while (stored < 255 && Steps[size_t(stored)] <= (uint32_t(bucket) << BucketShift)) ++stored;
        table[bucket] = uint8_t(stored);
    }
    return table;
}
constexpr auto Buckets = makeBuckets();

uint8_t storedOf(uint64_t linear) {
    int stored = Buckets[size_t(linear >> BucketShift)];
    while (stored < 255 && Steps[size_t(stored)] <= linear) ++stored;
    return uint8_t(stored);
}

// Writes the reduced row finished in `sum` and readies the next.
void finishRow(RowShrinker& s) {
    Picture& out = *s.picture;
    uint64_t area = uint64_t(s.width) * uint64_t(s.height); // what every reduced pixel's parts add up to
    uint8_t* row = out.rgb.data() + size_t(s.rowsOut) * size_t(out.width) * 3;
    for (size_t i = 0; i < s.sum.size(); ++i) row[i] = storedOf((s.sum[i] + area / 2) / area);
    std::swap(s.sum, s.nextSum);
    std::fill(s.nextSum.begin(), s.nextSum.end(), 0);
    ++s.rowsOut;
}

// Column x of `width` covers [x * W, (x + 1) * W) and reduced column j of
// W covers [j * width, (j + 1) * width): whole numbers, and a column falls
// in at most two reduced ones, its share of the first in `columnShare`.
void shareColumns(int width, int reducedWidth, std::vector<uint32_t>& column, std::vector<uint32_t>& columnShare) {
    uint64_t w = uint64_t(width), reduced = uint64_t(reducedWidth);
    column.resize(size_t(width));
    columnShare.resize(size_t(width));
    for (uint64_t x = 0; x < w; ++x) {
        uint64_t left = x * reduced, j = left / w;
        column[size_t(x)] = static_cast<uint32_t>(j);
        columnShare[size_t(x)] = static_cast<uint32_t>(std::min(left + reduced, (j + 1) * w) - left);
    }
}

} // namespace

bool meetsShrinkGoal(int width, int height, int orientation, const ShrinkGoal& goal) {
    if (goal.across <= 0 || goal.down <= 0) return false;
    // Upright, and turned by the part, its sides may swap.
    bool turned = swapsSides(orientation) != swapsSides(clockwiseOrientation(goal.turn));
    int across = turned ? height : width, down = turned ? width : height;
    return goal.cover ? across >= goal.across && down >= goal.down : across >= goal.across || down >= goal.down;
}

bool partRegion(int width, int height, int orientation, const ShrinkGoal& goal, int& x, int& y, int& keptWidth,
                int& keptHeight) {
    x = y = 0, keptWidth = width, keptHeight = height;
    if (goal.across <= 0 || goal.partWidth <= 0 || goal.partHeight <= 0 || goal.partX < 0 || goal.partY < 0) return false;
    bool upright = swapsSides(orientation), quarter = swapsSides(clockwiseOrientation(goal.turn));
    int64_t uprightWidth = upright ? height : width, uprightHeight = upright ? width : height;
    int64_t turnedWidth = quarter ? uprightHeight : uprightWidth, turnedHeight = quarter ? uprightWidth : uprightHeight;
    if (int64_t{goal.partX} + goal.partWidth > turnedWidth || int64_t{goal.partY} + goal.partHeight > turnedHeight)
        return false;
    // Back from the turned picture to the upright one, and from that to the
    // picture as stored: the inverse of each turn, as an orientation.
    auto inverse = [](int o) { return o == 6 ? 8 : o == 8 ? 6 : o; };
    int turnBack = inverse(clockwiseOrientation(goal.turn));
    int64_t corners[2][2] = {{goal.partX, goal.partY},
                             {int64_t{goal.partX} + goal.partWidth - 1, int64_t{goal.partY} + goal.partHeight - 1}};
    for (auto& corner : corners) {
        uprightPoint(turnBack, turnedWidth, turnedHeight, corner[0], corner[1]);
        uprightPoint(inverse(orientation), uprightWidth, uprightHeight, corner[0], corner[1]);
    }
    x = static_cast<int>(std::min(corners[0][0], corners[1][0]));
    y = static_cast<int>(std::min(corners[0][1], corners[1][1]));
    keptWidth = static_cast<int>(std::max(corners[0][0], corners[1][0])) - x + 1;
    keptHeight = static_cast<int>(std::max(corners[0][1], corners[1][1])) - y + 1;
    return true;
}

void reducedSize(int width, int height, int orientation, const ShrinkGoal& goal, int& reducedWidth,
                 int& reducedHeight) {
    int x = 0, y = 0;
    bool part = partRegion(width, height, orientation, goal, x, y, width, height);
    reducedWidth = width, reducedHeight = height;
    // A crop past the picture is refused once it is read, whole.
    if (!part && goal.partWidth > 0) return;
    // Halved at a time, as JPEG's scales go, the picture keeps between two
    // and four times the slide's pixels: reduced to just twice, a box of
    // pixels blurs and folds fine detail enough to show against the slide
    // fitted from every pixel. The first that falls short ends the search.
    for (int64_t k = 2; k <= std::max(width, height); k *= 2) {
        int w = static_cast<int>((width + k - 1) / k), h = static_cast<int>((height + k - 1) / k);
        if (!meetsShrinkGoal(w, h, orientation, goal)) break;
        reducedWidth = w, reducedHeight = h;
    }
}

void startShrinking(RowShrinker& s, int width, int height, int orientation, const ShrinkGoal& goal, Picture& picture) {
    int reducedWidth = 0, reducedHeight = 0, x = 0, y = 0, keptWidth = 0, keptHeight = 0;
    reducedSize(width, height, orientation, goal, reducedWidth, reducedHeight);
    bool part = partRegion(width, height, orientation, goal, x, y, keptWidth, keptHeight);
    startShrinking(s, keptWidth, keptHeight, reducedWidth, reducedHeight, picture);
    s.rows = height, s.left = x, s.top = y;
    picture.cropTaken = part;
}

void startShrinking(RowShrinker& s, int width, int height, int reducedWidth, int reducedHeight, Picture& picture) {
    s = RowShrinker{};
    s.picture = &picture;
    s.rows = height;
    s.width = width, s.height = height;
    picture.width = std::clamp(reducedWidth, 1, width);
    picture.height = std::clamp(reducedHeight, 1, height);
    picture.rgb.assign(size_t(picture.width) * size_t(picture.height) * 3, 0);
    s.onBlack.resize(size_t(width) * 3);
    if (picture.width == width && picture.height == height) return;
    picture.fullWidth = width, picture.fullHeight = height;
    shareColumns(width, picture.width, s.column, s.columnShare);
    s.rowSum.assign(size_t(picture.width) * 3, 0);
    s.sum = s.rowSum, s.nextSum = s.rowSum;
}

void shrinkRow(RowShrinker& s, const uint8_t* pixels, int channels) {
    if (!s.picture || s.rowsSeen >= s.rows) return;
    int row = s.rowsSeen++;
    if (row < s.top || row >= s.top + s.height) return; // outside the part kept
    pixels += size_t(s.left) * size_t(channels);
    Picture& out = *s.picture;
    size_t width = size_t(s.width);
    if (out.width == s.width && out.height == s.height) {
        pixelsOnBlack(pixels, channels, width, out.rgb.data() + size_t(s.rowsIn++) * width * 3);
        return;
    }
    const uint8_t* rgb = pixels;
    if (channels != 3) {
        pixelsOnBlack(pixels, channels, width, s.onBlack.data());
        rgb = s.onBlack.data();
    }
    // Column by reduced column, the sums in hand: most pixels fall wholly in
    // one, and are added at full weight once at its end.
    const uint64_t reducedWidth = uint64_t(out.width);
    uint64_t carry[3] = {};
    size_t x = 0;
    for (uint32_t j = 0; j < uint32_t(out.width); ++j) {
        uint64_t whole[3] = {}, part[3] = {carry[0], carry[1], carry[2]};
        carry[0] = carry[1] = carry[2] = 0;
        for (; x < width && s.column[x] == j; ++x) {
            const uint8_t* p = rgb + x * 3;
            uint64_t share = s.columnShare[x];
            if (share == reducedWidth) {
                for (int c = 0; c < 3; ++c) whole[c] += Linear[p[c]];
                continue;
            }
            for (int c = 0; c < 3; ++c) {
                uint64_t linear = Linear[p[c]];
                part[c] += linear * share;
                carry[c] = linear * (reducedWidth - share);
            }
        }
        for (int c = 0; c < 3; ++c) s.rowSum[size_t(j) * 3 + size_t(c)] = whole[c] * reducedWidth + part[c];
    }
    // Rows as columns: row y covers [y * H, (y + 1) * H) of reduced row
    // j's [j * height, (j + 1) * height).
    uint64_t top = uint64_t(s.rowsIn) * uint64_t(out.height), bottom = top + uint64_t(out.height);
    uint64_t edge = (uint64_t(s.rowsOut) + 1) * uint64_t(s.height);
    uint64_t share = std::min(bottom, edge) - top, rest = bottom - top - share;
    for (size_t i = 0; i < s.rowSum.size(); ++i) {
        s.sum[i] += s.rowSum[i] * share;
        s.nextSum[i] += s.rowSum[i] * rest;
    }
    ++s.rowsIn;
    if (bottom >= edge) finishRow(s);
}

bool shrinkingDone(const RowShrinker& s) { return s.picture && s.rowsSeen == s.rows; }

void startShrinkingPixels(PixelShrinker& s, int width, int height, int orientation, const ShrinkGoal& goal,
                          Picture& picture) {
    // The sizes and the part as the rows' reducer takes them.
    RowShrinker rows;
    startShrinking(rows, width, height, orientation, goal, picture);
    s = PixelShrinker{};
    s.picture = &picture;
    s.left = rows.left, s.top = rows.top, s.width = rows.width, s.height = rows.height;
    if (picture.width == s.width && picture.height == s.height) return;
    shareColumns(s.width, picture.width, s.column, s.columnShare);
    s.sum.assign(size_t(picture.width) * size_t(picture.height) * 3, 0);
}

void shrinkPixels(PixelShrinker& s, int y, const uint8_t* row, int channels, int firstX, int step) {
    if (!s.picture || y < s.top || y >= s.top + s.height || step < 1) return;
    Picture& out = *s.picture;
    size_t kept = size_t(y - s.top);
    bool own = out.width == s.width && out.height == s.height;
    // Row y covers [y * H, (y + 1) * H) of reduced row j's [j * height,
    // (j + 1) * height), as for the columns.
    uint64_t reducedWidth = uint64_t(out.width), reducedHeight = uint64_t(out.height);
    uint64_t top = uint64_t(kept) * reducedHeight, j = top / uint64_t(s.height);
    uint64_t share = std::min(top + reducedHeight, (j + 1) * uint64_t(s.height)) - top, rest = reducedHeight - share;
    for (int x = firstX; x < s.left + s.width; x += step) {
        if (x < s.left) continue;
        size_t at = size_t(x - s.left);
        uint8_t rgb[3];
        pixelsOnBlack(row + size_t(x) * size_t(channels), channels, 1, rgb);
        if (own) {
            std::memcpy(&out.rgb[(kept * size_t(out.width) + at) * 3], rgb, 3);
            continue;
        }
        uint64_t i = s.column[at], across = s.columnShare[at];
        const uint64_t weights[2][2] = {{across * share, (reducedWidth - across) * share},
                                        {across * rest, (reducedWidth - across) * rest}};
        for (uint64_t down = 0; down < 2; ++down)
            for (uint64_t side = 0; side < 2; ++side) {
                if (weights[down][side] == 0) continue;
                uint64_t* sum = &s.sum[size_t(((j + down) * reducedWidth + i + side) * 3)];
                for (int c = 0; c < 3; ++c) sum[c] += Linear[rgb[c]] * weights[down][side];
            }
    }
}

void finishShrinkingPixels(PixelShrinker& s) {
    if (!s.picture || s.sum.empty()) return;
    uint64_t area = uint64_t(s.width) * uint64_t(s.height);
    for (size_t i = 0; i < s.sum.size(); ++i) s.picture->rgb[i] = storedOf((s.sum[i] + area / 2) / area);
}
