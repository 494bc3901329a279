/*
 * Walks the block's first TIFF directory to the orientation entry, in the byte order its header
 * declares, and gives 1, upright, whenever something does not fit.
 */
#include "decoders/exif.h"

#include <cstring>

namespace {

constexpr uint16_t OrientationTag = 0x0112;
constexpr uint32_t ShortType = 3, LongType = 4;
constexpr size_t EntrySize = 12;

} // namespace

int exifOrientation(const uint8_t* block, size_t size) {
    if (size >= 6 && std::memcmp(block, "Exif\0\0", 6) == 0) block += 6, size -= 6;
    if (size < 8 || !(std::memcmp(block, "II*\0", 4) == 0 || std::memcmp(block, "MM\0*", 4) == 0)) return 1;
    bool big = block[0] == 'M';
    // Neither reader checks bounds; the tests around their calls must.
    auto u16 = [&](size_t at) {
        return big ? uint32_t{block[at]} << 8 | block[at + 1] : uint32_t{block[at + 1]} << 8 | block[at];
    };
    auto u32 = [&](size_t at) { return big ? u16(at) << 16 | u16(at + 2) : u16(at + 2) << 16 | u16(at); };
    // The first directory: a count, then its entries, all within the block.
    size_t first = u32(4);
    if (first > size || size - first < 2) return 1;
    size_t count = u16(first);
    // Dividing avoids overflow and keeps every entry inside: 40 bytes with the directory at 8
    // leave 30, room for two entries.
    if ((size - first - 2) / EntrySize < count) return 1;
    for (size_t i = 0; i < count; ++i) {
        size_t at = first + 2 + i * EntrySize;
        if (u16(at) != OrientationTag) continue;
        uint32_t type = u16(at + 2);
        if (u32(at + 4) < 1 || (type != ShortType && type != LongType)) return 1;
        // A short fills just the first two bytes of the four-byte value field.
        uint32_t value = type == ShortType ? u16(at + 8) : u32(at + 8);
        return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
    }
    return 1;
}
