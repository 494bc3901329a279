// PNG pictures, decoded by libspng from memory, converted to sRGB by their
// iCCP, sRGB, gAMA and cHRM chunks and turned upright by their eXIf chunk;
// pHYs tells a picture of slide pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "picture/picture.h"

// Read row by row, reduced to the smallest size that still meets the goal.
bool loadPng(const std::vector<uint8_t>& bytes, Picture& picture, std::string& error, const PictureLimits& limits,
             const ShrinkGoal& goal = {});
// The same from an open file of `size` bytes, read as it is decoded.
bool loadPngFile(int fd, uint64_t size, Picture& picture, std::string& error, const PictureLimits& limits,
                 const ShrinkGoal& goal = {});
