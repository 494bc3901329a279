// TIFF pictures, decoded by libtiff from memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "picture.h"

bool isTiff(const std::vector<uint8_t>& bytes);
bool loadTiff(const std::vector<uint8_t>& bytes, Picture& picture, std::string& error, const PictureLimits& limits);
