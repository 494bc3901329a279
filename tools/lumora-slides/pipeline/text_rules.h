// What a title, an answer name or an info line may hold: UTF-8 text of the
// code page's characters (data/code_page.h) that fits its field, one byte a
// character, with room for the terminating zero byte (the longest such
// texts: data/quiz_format.h). Names are also what the board shows, so
// spaces that cannot be seen there are refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// "" when `text` may go into a field of `maxBytes` characters, else why not:
// a character the code page lacks is named with the nearest spelling it has
// ("\"🐶\" is not a letter Lumora can show (emoji and other scripts are not
// in its fonts); write \"Zoë\""), any other unprintable byte by its value
// and place, then the length.
std::string textProblem(const std::string& text, size_t maxBytes);

// "" unless an answer name begins or ends with a space or has two in a row.
std::string nameSpacingProblem(const std::string& name);

// Whether a byte of the code page is a character a text may hold.
bool isPrintable(uint8_t byte);

// Names the board shows alike: equal but for letter case (as the game
// judges them, data/quiz_format.h) once spaces are trimmed and collapsed.
bool sameOnTheBoard(const std::string& a, const std::string& b);
