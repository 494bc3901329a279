#include "picture/picture_kinds.h"

#include <algorithm>
#include <cstring>

bool hasIsoBrand(const std::vector<uint8_t>& bytes, std::initializer_list<const char*> brands) {
    if (bytes.size() < 16 || std::memcmp(bytes.data() + 4, "ftyp", 4) != 0) return false;
    size_t box = uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
    box = std::min(box, bytes.size());
    // The main brand at 8, its version at 12, then the compatible brands.
    for (size_t at = 8; at + 4 <= box; at += at == 8 ? 8 : 4)
        for (const char* brand : brands)
            if (std::memcmp(bytes.data() + at, brand, 4) == 0) return true;
    return false;
}

std::string refusedKind(const std::vector<uint8_t>& bytes) {
    if (hasIsoBrand(bytes, {"heic", "heix", "hevc", "hevx", "heim", "heis", "hevm", "hevs", "mif1", "msf1"}))
        return "HEIC pictures are not supported; save the picture as JPEG or PNG (on an iPhone: Settings, "
               "Camera, Formats, Most Compatible)";
    std::string start(bytes.begin(), bytes.begin() + static_cast<long>(std::min<size_t>(bytes.size(), 4096)));
    size_t first = start.find_first_not_of(" \t\r\n", start.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0);
    if (first != std::string::npos && start.compare(first, 1, "<") == 0 && start.find("<svg") != std::string::npos)
        return "SVG drawings are not supported; save the picture as JPEG or PNG";
    return "";
}
