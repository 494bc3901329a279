// AVIF pictures, decoded by libavif from memory (the first image of a
// sequence), turned upright by their rotation and mirror boxes and converted
// to sRGB from their ICC profile or their colour primaries.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "picture.h"

// Whether the file is an ISO media file (HEIF, AVIF) whose "ftyp" box names
// one of these brands, as its main brand or a compatible one.
bool hasIsoBrand(const std::vector<uint8_t>& bytes, std::initializer_list<const char*> brands);

bool isAvif(const std::vector<uint8_t>& bytes);
bool loadAvif(const std::vector<uint8_t>& bytes, Picture& picture, std::string& error, const PictureLimits& limits);
