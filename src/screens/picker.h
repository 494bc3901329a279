// The answer picker: an exclusive-or arrow moved over the answer board by
// keys or by the mouse; a press sinks the button, the release returns its
// code. Here: what the two pickers share, the arrow's resting places kept
// from one pick to the next, and the choice between them.
#pragma once

#include <cstdint>

// Selection codes: 1 to 20 the answer buttons, then these two.
constexpr int16_t SelectInfo = 21;
constexpr int16_t SelectStart = 22;

extern int16_t selectionCode;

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

int16_t pick(); // the picker of the current control mode

// The buttons a pick may take, handed to a host that shows the board's
// choices as buttons of its own: a turn's answers and Info, the menu's
// buttons, or Start alone; withdrawn once the choice is made.
enum class Offer { Answers, Menu, Start };
void offerChoices(Offer offer);
void withdrawChoices();
