/*
 * Walks the segments at the head of a JPEG one call at a time, with the caller's position as the
 * only state kept between calls.
 */
#include "picture/jpeg_markers.h"

#include "picture/byte_order.h"

bool nextJpegSegment(const uint8_t* bytes, size_t count, size_t& at, JpegSegment& segment) {
    while (at + 4 <= count) {
        if (bytes[at] != 0xFF) return false;
        uint8_t marker = bytes[at + 1];
        if (marker == 0xFF) { ++at; continue; } // fill byte
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) { at += 2; continue; } // no segment
        if (marker == 0xD9 || marker == 0xDA) return false;
        // The length counts its own two bytes: 16 means 14 bytes of data, and at moves on by 18.
        size_t length = readBigEndian(bytes + at + 2, 2);
        if (length < 2) return false;
        segment.marker = marker;
        segment.data = bytes + at + 4;
        segment.whole = length <= count - at - 2;
        segment.size = segment.whole ? length - 2 : count - at - 4;
        at = segment.whole ? at + 2 + length : count;
        return true;
    }
    return false;
}

bool isJpegFrame(uint8_t marker) {
    // C4, C8 and CC lie in the range but start no frame: Huffman tables, a reserved marker and
    // arithmetic coding conditions.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}
