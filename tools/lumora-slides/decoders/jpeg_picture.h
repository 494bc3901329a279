// JPEG pictures, decoded by libjpeg-turbo from memory: grey, RGB, CMYK and
// YCCK (Adobe's inverted ones too), turned upright by their EXIF Orientation
// and converted to sRGB from their ICC profile. The markers that say so are
// read by a walker of the tool's own, checked against the end of the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "picture/picture.h"

// Decoded at the smallest of libjpeg-turbo's scales (1/8 to 1) that still
// meets the goal.
bool loadJpeg(const std::vector<uint8_t>& bytes, Picture& picture, std::string& error, const PictureLimits& limits,
              const ShrinkGoal& goal = {});

// The size a JPEG of `width` by `height` stored pixels is decoded at for the
// goal, the EXIF `orientation` (1 to 8) saying how it stands upright.
void jpegDecodedSize(int width, int height, int orientation, const ShrinkGoal& goal, int& decodedWidth,
                     int& decodedHeight);
