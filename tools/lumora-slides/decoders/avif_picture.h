// AVIF pictures, decoded by libavif from memory (the first image of a
// sequence), turned upright by their rotation and mirror boxes and converted
// to sRGB from their ICC profile or their colour primaries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "picture/picture.h"

bool loadAvif(const std::vector<uint8_t>& bytes, Picture& picture, std::string& error, const PictureLimits& limits);
