// BMP pictures, read by stb's BMP reader from memory.
#pragma once

#include <string>
#include <vector>

#include "picture/picture.h"

bool loadBmp(const std::vector<uint8_t>& bytes, Picture& picture, std::string& error, const PictureLimits& limits);
