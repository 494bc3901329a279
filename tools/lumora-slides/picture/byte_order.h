// Numbers as picture files store them: `count` bytes (1 to 4) from `bytes`,
// the most significant first (PNG, JPEG, ICC, ISO media, a big-endian TIFF)
// or last (BMP, RIFF, a little-endian TIFF).
#pragma once

#include <cstdint>

inline uint32_t readBigEndian(const uint8_t* bytes, int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = value << 8 | bytes[i];
    return value;
}

inline uint32_t readLittleEndian(const uint8_t* bytes, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
    return value;
}
