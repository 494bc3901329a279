// The font has printable ASCII only: the usual ASCII spelling of the other
// characters that quiz makers type (accented Latin letters, typographic
// quotes and dashes, a few signs).
#pragma once

#include <cstdint>
#include <string>

// One UTF-8 character at `at`: its code point and its length in bytes, or
// false when the bytes there are not well-formed UTF-8 (or are plain ASCII).
bool decodeUtf8(const std::string& text, size_t at, uint32_t& codePoint, size_t& length);

// "" when there is no ASCII spelling for the character.
std::string asciiSpelling(uint32_t codePoint);
