// The quiz's two files, as the program, lumora-slides and the tests read and
// write them.
//
// Slide file: "LOAR" and a zero byte, a 30-byte title, then 20 records of a
// 768-byte palette (6-bit components; entries 0 to 15 belong to the program's
// screens), a 160 by 100 image of palette indices, top row first, and a
// 32-byte answer name. Info file: the slide file's name with ".INF" appended,
// 20 records of six 28-byte lines. Every text ends at its zero byte, or at its
// field's end when the field holds none (data/field_text.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// ---- Slide file --------------------------------------------------------------
constexpr uint32_t MagicBytes = 5;
constexpr uint8_t SlideMagic[MagicBytes] = {'L', 'O', 'A', 'R', 0};
constexpr uint32_t TitleOffset = MagicBytes;
constexpr uint32_t TitleBytes = 30;
constexpr uint32_t SlideHeaderBytes = TitleOffset + TitleBytes; // 35

constexpr uint32_t SlideCount = 20;
constexpr uint32_t PaletteBytes = 768;
constexpr uint32_t SlideImageOffset = PaletteBytes;
constexpr uint32_t SlideImageWidth = 160;
constexpr uint32_t SlideImageHeight = 100;
constexpr uint32_t SlideNameOffset = SlideImageOffset + SlideImageWidth * SlideImageHeight; // 16768
constexpr uint32_t NameBytes = 32;
constexpr uint32_t SlideRecordBytes = SlideNameOffset + NameBytes;  // 16800
constexpr uint32_t SlideSetBytes = SlideCount * SlideRecordBytes;   // 336000
constexpr uint32_t SlideFileBytes = SlideHeaderBytes + SlideSetBytes;

// Palette entries from 16 up belong to the slide's picture.
constexpr int FirstSlideColour = 16;
constexpr int SlideColours = 256 - FirstSlideColour;

constexpr size_t recordOffset(size_t slide) { return SlideHeaderBytes + slide * SlideRecordBytes; }

// ---- Info file ---------------------------------------------------------------
constexpr uint32_t InfoLines = 6;
constexpr uint32_t InfoLineBytes = 28;
constexpr uint32_t InfoTextBytes = InfoLines * InfoLineBytes; // 168, one slide's
constexpr uint32_t InfoSetBytes = SlideCount * InfoTextBytes; // 3360

constexpr size_t infoLineOffset(size_t slide, size_t line) { return slide * InfoTextBytes + line * InfoLineBytes; }

std::string infoFileName(std::string_view slideFileName);

// ---- Texts -------------------------------------------------------------------
// The longest texts that fit their fields with their terminator.
constexpr size_t TitleTextMax = TitleBytes - 1;
constexpr size_t NameTextMax = NameBytes - 1;
constexpr size_t InfoTextMax = InfoLineBytes - 1;

// Answer names are the same when they are equal but for the case of their
// letters, as the code page folds them (data/code_page.h), whatever the locale.
bool sameNameIgnoringCase(std::string_view a, std::string_view b);
