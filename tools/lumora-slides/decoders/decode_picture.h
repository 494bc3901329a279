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

// How many of a file's first bytes decodesReduced reads.
constexpr size_t DecoderStartBytes = 32;

// Whether the decoder of a file starting with these bytes holds no more than
// the picture reduced for `goal` and a few rows of it, never the whole
// picture: told before any of it is decoded, so that make can count what
// its workers hold. A lossless WebP (held whole by libwebp), an interlaced
// GIF frame (one byte a pixel), a BMP other than the common uncompressed
// ones and a JPEG with a crop of its own are decoded whole first; PNM and
// AVIF are read whole. A TIFF holds a strip or a row of tiles besides, which
// its writer may have made the whole picture (one strip): its first bytes
// cannot tell.
bool decodesReduced(const uint8_t* start, size_t count, const ShrinkGoal& goal);
