#include "machine/default_palette.h"

namespace machine {
namespace {

// The sixteen text-mode colours first.
constexpr uint8_t Standard[16][3] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
    {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};

constexpr uint8_t Greys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};

// Nine rings of 24 hues: three brightnesses, each at three saturations; the
// five levels of a ring run from its darkest to its brightest component.
constexpr uint8_t RingLevels[9][5] = {
    {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
    {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
    {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16}};

// Blue, through magenta, red, yellow, green and cyan, back towards blue.
constexpr uint8_t HueSteps[24][3] = {
    {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
    {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
    {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4}};

} // namespace

void buildDefaultPalette(uint8_t palette[768]) {
    int entry = 0;
    for (const auto& colour : Standard) {
        for (int c = 0; c < 3; ++c) palette[entry * 3 + c] = colour[c];
        ++entry;
    }
    for (uint8_t grey : Greys) {
        for (int c = 0; c < 3; ++c) palette[entry * 3 + c] = grey;
        ++entry;
    }
    for (const auto& levels : RingLevels) {
        for (const auto& hue : HueSteps) {
            for (int c = 0; c < 3; ++c) palette[entry * 3 + c] = levels[hue[c]];
            ++entry;
        }
    }
    while (entry < 256) {
        for (int c = 0; c < 3; ++c) palette[entry * 3 + c] = 0;
        ++entry;
    }
}

} // namespace machine
