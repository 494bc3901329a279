// The slide file: "LOAR" and a zero byte, a 30-byte title, 20 records of
// palette, image and name.
#pragma once

#include <cstdint>

constexpr uint32_t MagicBytes = 5;
constexpr uint32_t SlideHeaderBytes = 35;
constexpr uint32_t SlideImageOffset = 768;
constexpr uint32_t SlideNameOffset = 16768;
constexpr uint32_t SlideImageWidth = 160;
constexpr uint32_t SlideImageHeight = 100;

void loadSlideFile(const char* name);
void buildAnswerTable();
const uint8_t* slideRecord(int index); // record 0..19 of the slide set
