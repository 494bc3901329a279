// WebP pictures, decoded by libwebp from memory; the container's ICCP and
// EXIF chunks give their colours and which way up they are.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "picture/picture.h"

bool loadWebp(const std::vector<uint8_t>& bytes, Picture& picture, std::string& error, const PictureLimits& limits);
