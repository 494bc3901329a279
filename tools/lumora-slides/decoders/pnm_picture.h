// PNM pictures (PBM, PGM and PPM, binary and plain: P1 to P6, samples of up
// to 16 bits), read by the tool's own decoder from memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "picture/picture.h"

bool loadPnm(const std::vector<uint8_t>& bytes, Picture& picture, std::string& error, const PictureLimits& limits);
