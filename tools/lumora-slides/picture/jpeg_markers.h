// The markers at the head of a JPEG file, before its picture data: where the
// tool's decoder finds the picture's kind, EXIF and colour profile, and where
// the maker page finds a photograph's size before the browser decodes it.
#pragma once

#include <cstddef>
#include <cstdint>

struct JpegSegment {
    uint8_t marker = 0;
    const uint8_t* data = nullptr; // what follows the marker's length
    size_t size = 0;               // as much of it as the bytes hold
    bool whole = false;            // the bytes hold all of it
};

// Steps to the next marker from `at` (2, just after the start of the file,
// to begin) and gives its segment. False at the picture data (start of
// scan), at the end of the picture, at bytes that are no marker, or past the
// bytes; a segment cut short by the end of the bytes is the last one given.
bool nextJpegSegment(const uint8_t* bytes, size_t count, size_t& at, JpegSegment& segment);

// Whether the marker starts a frame (SOF0 to SOF15), whose segment gives the
// picture's precision, size and components.
bool isJpegFrame(uint8_t marker);
