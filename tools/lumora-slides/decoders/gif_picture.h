// GIF pictures, their first frame, decoded by giflib from memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "picture/picture.h"

bool loadGif(const std::vector<uint8_t>& bytes, Picture& picture, std::string& error, const PictureLimits& limits);
