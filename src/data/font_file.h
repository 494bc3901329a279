// The program's small 8 by 8 font: SMALL.FNT for codes 32 to 127, as every
// installation has it, and LETTERS.FNT for the code page's letters, codes
// 128 to 255 (data/code_page.h).
#pragma once

#include <cstdint>

constexpr const char* FontFileName = "SMALL.FNT";
constexpr uint32_t FontFileBytes = 768;
constexpr const char* LettersFileName = "LETTERS.FNT";
constexpr uint32_t LettersFileBytes = 1024;
constexpr uint32_t FirstFontCode = 32;
constexpr uint32_t FirstLetterCode = 128;
constexpr uint32_t GlyphBytes = 8;
constexpr uint32_t FontTableBytes = 256 * GlyphBytes; // codes 0 to 255, of which the files fill 32 up

// SMALL.FNT is required: without it the program ends. Without LETTERS.FNT
// (a folder copied from an older installation) it says so on standard error
// and plays on, codes 128 to 255 showing as blanks.
void loadFontFile();
void selectSmallFont(int16_t opaque);
