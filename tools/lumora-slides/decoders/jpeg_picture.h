// JPEG pictures, decoded by libjpeg-turbo from memory: grey, RGB, CMYK and
// YCCK (Adobe's inverted ones too), turned upright by their EXIF Orientation
// and converted to sRGB from their ICC profile. The markers that say so are
// read by a walker of the tool's own, checked against the end of the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "picture/picture.h"

bool loadJpeg(const std::vector<uint8_t>& bytes, Picture& picture, std::string& error, const PictureLimits& limits);
