// The nearest spelling in plain letters of characters that quiz makers type
// and the code page (data/code_page.h) has no byte for: typographic quotes
// and dashes, a few signs, and Latin letters of other languages.
#pragma once

#include <cstdint>
#include <string>

// "" when there is no ASCII spelling for the character.
std::string asciiSpelling(uint32_t codePoint);

// UTF-8 text in plain ASCII, for file names: each other character as its
// ASCII spelling, or a space when it has none ("Łódź" is "Lodz").
std::string plainSpelling(const std::string& text);
