#include "decoders/exif.h"

#include <cstring>

#include "decoders/tiff_directory.h"

namespace {

constexpr uint16_t OrientationTag = 0x0112;
constexpr uint16_t ShortType = 3, LongType = 4;

} // namespace

int exifOrientation(const uint8_t* block, size_t size) {
    if (size >= 6 && std::memcmp(block, "Exif\0\0", 6) == 0) block += 6, size -= 6;
    if (size < 8 || !(std::memcmp(block, "II*\0", 4) == 0 || std::memcmp(block, "MM\0*", 4) == 0)) return 1;
    TiffBytes file{block, size, block[0] == 'M'};
    TiffDirectory directory;
    if (readFirstDirectory(file, directory) != TiffDirectoryRead::Read) return 1;
    const TiffEntry* entry = directory.find(OrientationTag);
    if (!entry || entry->count < 1 || (entry->type != ShortType && entry->type != LongType)) return 1;
    uint32_t value = entry->type == ShortType ? file.u16(entry->at) : file.u32(entry->at);
    return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
}
