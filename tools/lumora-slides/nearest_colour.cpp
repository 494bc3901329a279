/*
 * Sorts a palette by brightness and looks a colour up by walking both ways from its own place in
 * that order. nearestColourIndex must build the index first; findNearest only reads it, so one
 * index serves many colours.
 */
#include "nearest_colour.h"

#include <algorithm>

namespace {

constexpr float Axis = 0.57735027f; // (1, 1, 1) of unit length

float keyOf(const float v[3]) { return (v[0] + v[1] + v[2]) * Axis; }

} // namespace

NearestColour nearestColourIndex(const std::vector<std::array<float, 3>>& palette) {
    NearestColour nearest;
    std::vector<NearestEntry>& entries = nearest.entries;
    for (size_t i = 0; i < palette.size(); ++i) {
        const float* v = palette[i].data();
        entries.push_back({keyOf(v), {v[0], v[1], v[2]}, static_cast<int>(i)});
    }
    std::sort(entries.begin(), entries.end(), [](const NearestEntry& a, const NearestEntry& b) { return a.key < b.key; });
    return nearest;
}

int findNearest(const NearestColour& nearest, const float colour[3]) {
    const std::vector<NearestEntry>& entries = nearest.entries;
    float key = keyOf(colour);
    auto start = std::lower_bound(entries.begin(), entries.end(), key,
                                  [](const NearestEntry& e, float k) { return e.key < k; });
    // Just above the largest squared distance between two colours of 0 to 255, 3 * 255 * 255 =
    // 195075, so the first entry tested takes over.
    float best = 3 * 256.0f * 256.0f;
    int found = entries.empty() ? 0 : entries.front().index;
    auto test = [&](const NearestEntry& e) {
        float d0 = e.v[0] - colour[0], d1 = e.v[1] - colour[1], d2 = e.v[2] - colour[2];
        float d = d0 * d0 + d1 * d1 + d2 * d2;
        if (d < best) best = d, found = e.index;
    };
    auto up = start, down = start;
    bool goUp = true, goDown = true;
    while (goUp || goDown) {
        if (goUp) {
            // Keys grow away from the start, so once the squared key gap reaches best, nothing
            // further this way can be nearer: with best 100, a gap of 10 ends it.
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
