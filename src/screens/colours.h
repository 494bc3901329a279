// The interface colours: palette registers 0 to 15 belong to the screens
// (from 16 up they hold the current slide's picture).
#pragma once

#include <cstdint>

constexpr int16_t Black = 0;
constexpr int16_t Red = 1;
constexpr int16_t Green = 4;
constexpr int16_t LightGrey = 7;
constexpr int16_t DarkGrey = 8;
constexpr int16_t Blue = 9;
constexpr int16_t BoardGrey = 13;   // the board background
constexpr int16_t BevelLight = 14;  // upper and left button edges, title boxes
constexpr int16_t PanelWhite = 15;  // the upper panel
