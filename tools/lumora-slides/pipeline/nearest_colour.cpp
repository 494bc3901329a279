/*
 * Answers nearest-colour queries by projecting the palette onto one axis and searching outward
 * along it. nearestColourIndex finds the axis with mainAxis, sorts copies of the entries by their
 * projection and records where each went; findNearest projects the colour on the same axis and
 * walks both ways from there. The index holds its own copy of the colours, so it must be built
 * again when the palette changes.
 */
#include "pipeline/nearest_colour.h"

#include <algorithm>
#include <cmath>

namespace {

float keyOf(const float axis[3], const float v[3]) { return axis[0] * v[0] + axis[1] * v[1] + axis[2] * v[2]; }

// The principal axis of the palette, by power iteration on its covariance.
void mainAxis(const std::vector<std::array<float, 3>>& palette, float axis[3]) {
    double mean[3] = {0, 0, 0}, cov[3][3] = {};
    for (const auto& p : palette)
        for (int k = 0; k < 3; ++k) mean[k] += p[k] / static_cast<double>(palette.size());
    for (const auto& p : palette)
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) cov[i][j] += (p[i] - mean[i]) * (p[j] - mean[j]);
    // A unit vector to start from. The axis must stay of unit length, or a difference of keys
    // could exceed the true distance and the search would stop too soon; its direction affects
    // only speed.
    double v[3] = {0.57735, 0.57735, 0.57735};
    for (int round = 0; round < 16; ++round) {
        double next[3] = {0, 0, 0}, length = 0;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) next[i] += cov[i][j] * v[j];
        for (double n : next) length += n * n;
        // No spread found, as when all entries are equal: the last unit vector is kept, which also
        // avoids dividing by zero.
        if (length <= 0) break;
        for (int i = 0; i < 3; ++i) v[i] = next[i] / std::sqrt(length);
    }
    for (int i = 0; i < 3; ++i) axis[i] = static_cast<float>(v[i]);
}

} // namespace

NearestColour nearestColourIndex(const std::vector<std::array<float, 3>>& palette) {
    NearestColour nearest;
    mainAxis(palette, nearest.axis);
    for (size_t i = 0; i < palette.size(); ++i) {
        const float* v = palette[i].data();
        nearest.entries.push_back({keyOf(nearest.axis, v), {v[0], v[1], v[2]}, static_cast<int>(i)});
    }
    std::sort(nearest.entries.begin(), nearest.entries.end(),
              [](const NearestEntry& a, const NearestEntry& b) { return a.key < b.key; });
    // The inverse of the sort, so that a hint given as a palette index leads straight to its
    // sorted entry.
    nearest.position.resize(palette.size());
    for (size_t i = 0; i < nearest.entries.size(); ++i)
        nearest.position[static_cast<size_t>(nearest.entries[i].index)] = static_cast<int>(i);
    return nearest;
}

int findNearest(const NearestColour& nearest, const float colour[3], int hint) {
    const std::vector<NearestEntry>& entries = nearest.entries;
    float key = keyOf(nearest.axis, colour);
    auto start = std::lower_bound(entries.begin(), entries.end(), key,
                                  [](const NearestEntry& e, float k) { return e.key < k; });
    // Above the greatest squared distance within 0..255, which is 3 * 255 * 255, so the first
    // entry tested is taken.
    float best = 3 * 256.0f * 256.0f;
    int found = entries.empty() ? 0 : entries.front().index;
    auto test = [&](const NearestEntry& e) {
        float d0 = e.v[0] - colour[0], d1 = e.v[1] - colour[1], d2 = e.v[2] - colour[2];
        float d = d0 * d0 + d1 * d1 + d2 * d2;
        // Strictly less: among equally near entries the one tested first stays, and the hint is
        // tested before the rest.
        if (d < best) best = d, found = e.index;
    };
    if (hint >= 0 && static_cast<size_t>(hint) < nearest.position.size())
        test(entries[static_cast<size_t>(nearest.position[static_cast<size_t>(hint)])]);
    auto up = start, down = start;
    bool goUp = true, goDown = true;
    while (goUp || goDown) {
        if (goUp) {
            // Keys only move further away on this side and `best` only shrinks, so one failure
            // ends the side for good. With `best` at 25, an entry whose key is 5 or more away
            // cannot be nearer.
            if (up == entries.end() || (up->key - key) * (up->key - key) >= best) goUp = false;
            else test(*up++);
        }
        if (goDown) {
            if (down == entries.begin() || (key - (down - 1)->key) * (key - (down - 1)->key) >= best) goDown = false;
            else test(*--down);
        }
    }
    return found;
}
