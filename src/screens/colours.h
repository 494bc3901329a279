// The interface colours: palette registers 0 to 15 belong to the screens
// (from 16 up they hold the current slide's picture). Plain values, so that
// lumora-slides draws a quiz in the colours the game shows.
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

// A register and its 6-bit red, green and blue.
struct InterfaceColour {
    int16_t entry, red, green, blue;
};

// What the game loads into the registers it owns at start-up.
constexpr InterfaceColour InterfacePalette[] = {
    {15, 60, 60, 60}, {10, 58, 58, 58}, {11, 58, 58, 58}, {12, 58, 58, 58}, {5, 0, 0, 0},
    {3, 0, 0, 0},     {2, 0, 0, 0},     {13, 38, 38, 38}, {14, 50, 50, 50}, {6, 0, 0, 0},
    {4, 0, 61, 0},    {1, 61, 0, 0},    {9, 0, 0, 61},
};
// Registers 0, 7 and 8 keep the graphics mode's defaults, which are these.
constexpr InterfaceColour ModeDefaultColours[] = {{0, 0, 0, 0}, {7, 42, 42, 42}, {8, 21, 21, 21}};
