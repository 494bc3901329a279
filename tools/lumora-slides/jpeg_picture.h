// JPEG pictures, decoded by libjpeg-turbo from memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "picture.h"

bool isJpeg(const std::vector<uint8_t>& bytes);
bool loadJpeg(const std::vector<uint8_t>& bytes, Picture& picture, std::string& error, const PictureLimits& limits);
