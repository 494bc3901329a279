// The nearest palette entry to a colour, searched outward from the entries
// of similar brightness: a palette entry whose brightness differs by d is at
// least d away, so the search stops early.
#pragma once

#include <array>
#include <vector>

struct NearestEntry {
    float key, v[3];
    int index;
};

struct NearestColour {
    std::vector<NearestEntry> entries; // by key
};

NearestColour nearestColourIndex(const std::vector<std::array<float, 3>>& palette);
int findNearest(const NearestColour& nearest, const float colour[3]);
