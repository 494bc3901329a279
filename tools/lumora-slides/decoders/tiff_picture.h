// TIFF pictures, read by libtiff from memory: the first image
// of a classic TIFF file, little- or big-endian, in strips or tiles, chunky or
// planar; uncompressed, PackBits, LZW (with or without the horizontal
// predictor) or Deflate; bilevel, grey, palette, RGB, each with or without
// alpha; any orientation; an embedded ICC profile converts its colours to
// sRGB. Anything else is refused with a reason, a damaged file with what
// libtiff found. The picture limits and the decode budget are the tool's:
// the strips or tiles are counted before their places are read. Read a
// strip or a row of tiles at a time, the picture is reduced as its rows
// come, to no larger than `goal` needs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "picture/picture.h"

bool loadTiff(const std::vector<uint8_t>& bytes, Picture& picture, std::string& error, const PictureLimits& limits,
              const ShrinkGoal& goal = {});
