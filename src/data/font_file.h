// SMALL.FNT, the program's small 8 by 8 font for codes 32 to 127.
#pragma once

#include <cstdint>

constexpr const char* FontFileName = "SMALL.FNT";
constexpr uint32_t FontFileBytes = 768;
constexpr uint32_t FontTableBytes = 1024; // codes 0 to 127, of which the file fills 32 up

void loadFontFile();
void selectSmallFont(int16_t opaque);
