// The quiz a class plays: its title, the 20 answer names of the board and
// each slide's picture, read whole from the slide file at start.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/code_page.h"
#include "data/quiz_format.h"

struct ClassQuiz {
    std::string path;                              // as the teacher named it
    std::string title;                             // in the game's code page
    std::array<std::string, SlideCount> names;     // the board, in slide order
    std::vector<uint8_t> bytes;                    // the whole slide file
};

// Reads QUIZ into `quiz`; "" when it is a quiz, else the message to print
// (the game's own words, then what to do).
std::string loadClassQuiz(const std::string& path, ClassQuiz& quiz);
// The same from bytes already in memory (a quiz chosen in the teacher's browser).
std::string openClassQuiz(std::vector<uint8_t> bytes, ClassQuiz& quiz);

// The slide's palette-indexed picture and its 256 colours (red, green, blue
// on 0..255), as the pages draw it.
const uint8_t* slidePixels(const ClassQuiz& quiz, size_t slide);
std::array<uint8_t, 768> slideColours(const ClassQuiz& quiz, size_t slide);

