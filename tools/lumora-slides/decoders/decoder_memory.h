// What a picture's decoder will hold, told from its file's first bytes
// before any of it is decoded: make counts its workers by it, and the maker
// page how many pictures its workers take at once. It needs no decoder, so
// the page's own module carries it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "picture/picture.h"

// How many of a file's first bytes decodesReduced reads.
constexpr size_t DecoderStartBytes = 32;

// What one decoder may hold at once besides the picture's file: for a
// picture read whole, its pixels, the decoder's copy and the turned one;
// for one reduced as it is read, the reduced picture (a panorama's 32 MiB
// at most), the decoder's rows and the fit's.
constexpr uint64_t WholePictureBytes = 512ull << 20;
constexpr uint64_t ReducedPictureBytes = 64ull << 20;

// Whether the decoder of a file starting with these bytes holds no more than
// the picture reduced for `goal` and a few rows of it, never the whole
// picture. A lossless WebP (held whole by libwebp), an interlaced GIF frame
// (one byte a pixel), a BMP other than the common uncompressed ones and a
// JPEG with a crop of its own are decoded whole first; PNM and AVIF are read
// whole. A TIFF holds a strip or a row of tiles besides, which its writer
// may have made the whole picture (one strip): its first bytes cannot tell.
bool decodesReduced(const uint8_t* start, size_t count, const ShrinkGoal& goal);

// Whether a BMP starting with these bytes (the first 32) is read a row at a
// time, never decoded whole.
bool bmpReadByRows(const uint8_t* start, size_t count);
