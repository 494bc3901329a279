// The directories of TIFF files, and of the EXIF blocks that are TIFF inside:
// the first directory's entries and their values, in the file's byte order.
// The bytes are the file's own, so every read is checked against their end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

struct TiffBytes {
    const uint8_t* data = nullptr;
    size_t size = 0;
    bool big = false; // big-endian ("MM")

    bool has(uint64_t at, uint64_t count) const { return at <= size && count <= size - at; }
    uint32_t u16(size_t at) const {
        return big ? uint32_t{data[at]} << 8 | data[at + 1] : uint32_t{data[at + 1]} << 8 | data[at];
    }
    uint32_t u32(size_t at) const { return big ? u16(at) << 16 | u16(at + 2) : u16(at + 2) << 16 | u16(at); }
};

struct TiffEntry {
    uint32_t type = 0, count = 0;
    size_t at = 0; // where the entry's value field lies
};

// The first directory's entries by tag; the first of repeated tags counts.
struct TiffDirectory {
    std::vector<std::pair<uint16_t, TiffEntry>> entries;
    const TiffEntry* find(uint16_t tag) const {
        for (const auto& [t, e] : entries)
            if (t == tag) return &e;
        return nullptr;
    }
};

enum class TiffDirectoryRead { Read, CutShort, Outside, Empty };

// The first directory of the TIFF header at the start of `file`, whose byte
// order `file.big` already says: CutShort without a whole header, Outside
// when the directory does not lie whole in the bytes, Empty without entries.
TiffDirectoryRead readFirstDirectory(const TiffBytes& file, TiffDirectory& directory);

// The entry's unsigned integer values (BYTE, SHORT or LONG), at most `most`
// of them; false when the values lie outside the bytes or are of another type.
bool readTiffValues(const TiffBytes& file, const TiffEntry& entry, size_t most, std::vector<uint32_t>& out);
// One value of a tag: `fallback` when absent; false when unreadable or empty.
bool readTiffValue(const TiffBytes& file, const TiffDirectory& directory, uint16_t tag, uint32_t fallback,
                   uint32_t& out);
