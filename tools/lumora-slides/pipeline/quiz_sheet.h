// The quiz sheet: the whole quiz on one picture, the 20 slides in a 4 by 5
// grid, each under its answer name and above its info lines, drawn as the
// game draws them (its font, spacing and colours; its text by the game's own
// text code, on the machine's screen, whose top rows it uses).
// lumora-slides sheet writes it as a PNG; the maker page prints it as the
// answer key.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

// Each sheet pixel is shown as this many across and down, the screen's shape.
constexpr int SheetAcross = 5, SheetDown = 6;

struct QuizSheet {
    int width = 0, height = 0;                 // in screen pixels
    std::vector<std::array<uint8_t, 3>> pixels; // row by row
};

// The sheet of a whole slide file (and its info file, or null: the panels
// say there is none, as F1 does). `smallFont` holds the game's font file,
// `letters` its letters file or null (the code page's letters are then
// blank, as in the game).
void drawQuizSheet(const std::vector<uint8_t>& quiz, const std::vector<uint8_t>* info, const uint8_t* smallFont,
                   const uint8_t* letters, QuizSheet& sheet);
