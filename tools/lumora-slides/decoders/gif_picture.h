// GIF pictures, their first frame, decoded by giflib from memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "picture/picture.h"

// Reduced from its rows to the smallest size that still meets the goal.
bool loadGif(const std::vector<uint8_t>& bytes, Picture& picture, std::string& error, const PictureLimits& limits,
             const ShrinkGoal& goal = {});
