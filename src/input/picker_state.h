// What the two pickers share: the arrow's resting places, kept from one pick
// to the next, and the board arithmetic each picker turns a position into.
#pragma once

#include <cstdint>

struct PointerAnchor {
    int16_t x, y; // the arrow's tip, its top-left pixel
};

// Where a pick lands on the board.
struct BoardHit {
    int16_t col, row, code;
};

extern bool firstPick;                // no arrow is on the screen yet
extern PointerAnchor mousePointerDrawn;
extern PointerAnchor keyPointer;      // where the keyboard arrow should be
extern PointerAnchor keyPointerDrawn; // where it is drawn

constexpr PointerAnchor FirstKeyPointer = {157, 189};   // button 20
constexpr PointerAnchor FirstMousePointer = {157, 143}; // button 8

// One cursor key applied to the keyboard arrow, wrapping round the board.
PointerAnchor moveKeyPointer(PointerAnchor pointer, int16_t scanCode);
// The button under the keyboard arrow; button 21 is Start.
BoardHit keyboardHit(PointerAnchor pointer);
// The button under a mouse position in driver units; on button 21 the right
// half is Start.
BoardHit mouseHit(int16_t x, int16_t y);
