// BMP pictures from memory: the common uncompressed ones a row at a time,
// the rest by stb's BMP reader, whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "picture/picture.h"

// Reduced from its rows to the smallest size that still meets the goal.
bool loadBmp(const std::vector<uint8_t>& bytes, Picture& picture, std::string& error, const PictureLimits& limits,
             const ShrinkGoal& goal = {});
