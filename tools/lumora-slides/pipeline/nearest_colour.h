// The nearest palette entry to a colour. Entries are sorted by their position
// along the palette's main axis (its direction of greatest spread); an entry
// whose position differs by d is at least d away, so the search outward from
// the colour's own position stops early.
#pragma once

#include <array>
#include <vector>

struct NearestEntry {
    float key, v[3];
    int index;
};

struct NearestColour {
    float axis[3];
    std::vector<NearestEntry> entries; // by key
    std::vector<int> position;         // of each palette index in `entries`
};

NearestColour nearestColourIndex(const std::vector<std::array<float, 3>>& palette);
// `hint`, a palette index likely to be near (the last answer for a similar
// colour), or -1, only speeds the search.
int findNearest(const NearestColour& nearest, const float colour[3], int hint = -1);
