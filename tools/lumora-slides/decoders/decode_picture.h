// Pictures read from their files' bytes: PNG, JPEG, GIF (first frame), BMP,
// WebP, TIFF, PNM, AVIF and ".shapes" drawings, each kind told by its first
// bytes and read by a decoder made for untrusted files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "picture/picture.h"

// `shapes` for a ".shapes" drawing, else the kind is told by the bytes. On
// failure `error` says why, without the file name.
// A decoder able to shrink while reading decodes no more than `goal` needs.
bool decodePicture(const std::vector<uint8_t>& bytes, bool shapes, Picture& picture, std::string& error,
                   const PictureLimits& limits = {}, const ShrinkGoal& goal = {});
