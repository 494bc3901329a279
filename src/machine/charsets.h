// The built-in character sets of the graphics mode, 256 glyphs each, generated
// at build time from the text art in assets/fonts.
#pragma once

#include <cstdint>

namespace machine {

extern const uint8_t builtinCharacterSet8[256 * 8];
extern const uint8_t builtinCharacterSet14[256 * 14];
extern const uint8_t builtinCharacterSet16[256 * 16];

} // namespace machine
