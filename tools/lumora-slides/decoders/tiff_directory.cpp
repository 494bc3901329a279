/*
 * Lists a TIFF's first directory, then decodes an entry's integers on request. Listing checks only
 * that the 12-byte records lie in the file; where values lie is checked when they are read, so
 * entries need the same bytes again.
 */
#include "decoders/tiff_directory.h"

#include <algorithm>

namespace {

size_t typeSize(uint32_t type) { return type == 1 ? 1 : type == 3 ? 2 : type == 4 ? 4 : 0; }

} // namespace

TiffDirectoryRead readFirstDirectory(const TiffBytes& file, TiffDirectory& directory) {
    directory.entries.clear();
    if (file.size < 8) return TiffDirectoryRead::CutShort;
    uint32_t first = file.u32(4);
    // The count is checked before it is read, and the sums are 64-bit so that an offset near 4 GiB
    // cannot wrap.
    if (!file.has(first, 2) || !file.has(uint64_t{first} + 2, uint64_t{file.u16(first)} * 12))
        return TiffDirectoryRead::Outside;
    uint32_t count = file.u16(first);
    if (count == 0) return TiffDirectoryRead::Empty;
    for (uint32_t i = 0; i < count; ++i) {
        size_t at = first + 2 + size_t{i} * 12;
        directory.entries.push_back({static_cast<uint16_t>(file.u16(at)), TiffEntry{file.u16(at + 2), file.u32(at + 4), at + 8}});
    }
    return TiffDirectoryRead::Read;
}

bool readTiffValues(const TiffBytes& file, const TiffEntry& entry, size_t most, std::vector<uint32_t>& out) {
    size_t size = typeSize(entry.type);
    if (size == 0) return false;
    uint64_t total = uint64_t{entry.count} * size;
    size_t at = entry.at;
    // Up to four bytes sit in the entry itself: two SHORTs are read in place, three (6 bytes)
    // through an offset.
    if (total > 4) {
        at = file.u32(entry.at);
        if (!file.has(at, total)) return false;
    }
    size_t count = std::min<size_t>(entry.count, most);
    out.resize(count);
    for (size_t i = 0; i < count; ++i) {
        size_t where = at + i * size;
        out[i] = size == 1 ? file.data[where] : size == 2 ? file.u16(where) : file.u32(where);
    }
    return true;
}

bool readTiffValue(const TiffBytes& file, const TiffDirectory& directory, uint16_t tag, uint32_t fallback,
                   uint32_t& out) {
    const TiffEntry* entry = directory.find(tag);
    if (!entry) return out = fallback, true;
    std::vector<uint32_t> values;
    // An entry with count 0 reads successfully but yields no values, hence the second test.
    if (!readTiffValues(file, *entry, 1, values) || values.empty()) return false;
    out = values[0];
    return true;
}
