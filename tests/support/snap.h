// Reads the snaps lumora-replay writes: 320 by 200 palette indices and the
// 256-entry palette (8-bit components as written).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Snap {
    std::vector<uint8_t> pixels;  // 64 000 indices, row by row
    std::vector<uint8_t> palette; // 768 bytes
    uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y * 320 + x)]; }
    // The 6-bit register value behind a palette entry's 8-bit component.
    int dac(int index, int component) const { return palette[static_cast<size_t>(index * 3 + component)] >> 2; }
};

bool readSnap(const std::string& path, Snap* snap);

// The snap `name` that a replay wrote in `dir`; a test failure, and a
// picture no check can take for the program's, when it is missing.
Snap snapOf(const std::string& dir, const std::string& name);
