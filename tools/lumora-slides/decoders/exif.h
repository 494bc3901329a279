// The one thing of a photograph's EXIF block that changes how it is shown:
// which way up the camera stored it. The block is the camera's own bytes,
// so every read is checked against its end. (TIFF files themselves are read
// by libtiff; this small reader is also the maker page's, which has none.)
#pragma once

#include <cstddef>
#include <cstdint>

// The Orientation of an EXIF block (a TIFF header and its first directory,
// with or without the "Exif\0\0" that JPEG puts before it): 1 to 8, or 1
// when the block is damaged or says nothing of it.
int exifOrientation(const uint8_t* block, size_t size);
