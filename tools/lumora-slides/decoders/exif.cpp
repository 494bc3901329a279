#include "decoders/exif.h"

#include <cstring>

namespace {

constexpr uint16_t OrientationTag = 0x0112;
constexpr uint16_t ShortType = 3, LongType = 4;

} // namespace

int exifOrientation(const uint8_t* block, size_t size) {
    if (size >= 6 && std::memcmp(block, "Exif\0\0", 6) == 0) block += 6, size -= 6;
    if (size < 8) return 1;
    bool big = block[0] == 'M';
    if (!(std::memcmp(block, "II*\0", 4) == 0 || std::memcmp(block, "MM\0*", 4) == 0)) return 1;
    auto u16 = [&](size_t at) {
        return big ? uint32_t{block[at]} << 8 | block[at + 1] : uint32_t{block[at + 1]} << 8 | block[at];
    };
    auto u32 = [&](size_t at) { return big ? u16(at) << 16 | u16(at + 2) : u16(at + 2) << 16 | u16(at); };
    size_t directory = u32(4);
    if (directory > size - 2) return 1;
    size_t entries = u16(directory);
    if (entries > (size - directory - 2) / 12) return 1;
    for (size_t i = 0; i < entries; ++i) {
        size_t at = directory + 2 + i * 12;
        if (u16(at) != OrientationTag) continue;
        uint32_t type = u16(at + 2), count = u32(at + 4);
        if (count < 1 || (type != ShortType && type != LongType)) return 1;
        uint32_t value = type == ShortType ? u16(at + 8) : u32(at + 8);
        return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
    }
    return 1;
}
