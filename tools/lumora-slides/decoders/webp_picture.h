// WebP pictures, decoded by libwebp from memory; the container's ICCP and
// EXIF chunks give their colours and which way up they are.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "picture/picture.h"

// Reduced while decoded to the smallest size that still meets the goal.
bool loadWebp(const std::vector<uint8_t>& bytes, Picture& picture, std::string& error, const PictureLimits& limits,
              const ShrinkGoal& goal = {});
