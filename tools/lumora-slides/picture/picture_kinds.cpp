/*
 * Recognises pictures in two separate ways: pictureKindOf and refusedKind go by the bytes, the
 * FileName functions by the ending alone. The Kinds table feeds both the list for messages and the
 * accepted endings, so a new row reaches both, while its signature has to be added to
 * pictureKindOf. hasIsoBrand serves AVIF and HEIC, which share a container and differ in their
 * brands.
 */
#include "picture/picture_kinds.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "picture/byte_order.h"

namespace {

struct KindName {
    PictureKind kind;
    const char* name;
    std::initializer_list<const char*> endings;
};

// In the order messages list them.
const KindName Kinds[] = {
    {PictureKind::Png, "PNG", {".png"}},
    {PictureKind::Jpeg, "JPEG", {".jpg", ".jpeg", ".jpe"}},
    {PictureKind::Gif, "GIF", {".gif"}},
    {PictureKind::Bmp, "BMP", {".bmp"}},
    {PictureKind::Webp, "WebP", {".webp"}},
    {PictureKind::Tiff, "TIFF", {".tif", ".tiff"}},
    {PictureKind::Pnm, "PNM", {".pbm", ".pgm", ".ppm", ".pnm"}},
    {PictureKind::Avif, "AVIF", {".avif"}},
};

// The length is passed because some signatures hold zero bytes, where strlen would stop.
bool startsWith(const uint8_t* bytes, size_t count, const char* start, size_t length) {
    return count >= length && std::memcmp(bytes, start, length) == 0;
}

bool isPnmSpace(uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The last dot counts and case does not: "a.b.JPG" ends in ".jpg". The endings must be given in
// lower case, dot included.
bool endsWithAny(const std::string& fileName, std::initializer_list<const char*> endings) {
    size_t dot = fileName.rfind('.');
    if (dot == std::string::npos) return false;
    std::string ending = fileName.substr(dot);
    for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return std::any_of(endings.begin(), endings.end(), [&](const char* e) { return ending == e; });
}

} // namespace

PictureKind pictureKindOf(const uint8_t* b, size_t n) {
    if (startsWith(b, n, "\x89PNG\r\n\x1a\n", 8)) return PictureKind::Png;
    if (startsWith(b, n, "\xFF\xD8\xFF", 3)) return PictureKind::Jpeg;
    if (n >= 6 && startsWith(b, n, "GIF8", 4)) return PictureKind::Gif;
    if (n >= 12 && startsWith(b, n, "RIFF", 4) && std::memcmp(b + 8, "WEBP", 4) == 0) return PictureKind::Webp;
    // Both byte orders, each with version 42 ('*') for TIFF and 43 ('+') for BigTIFF.
    if (startsWith(b, n, "II*\0", 4) || startsWith(b, n, "MM\0*", 4) || startsWith(b, n, "II+\0", 4) ||
        startsWith(b, n, "MM\0+", 4))
        return PictureKind::Tiff;
    if (startsWith(b, n, "BM", 2)) return PictureKind::Bmp;
    // The space or '#' required after the digit keeps out text that merely begins with a P and a
    // digit, such as "P2P".
    if (n >= 3 && b[0] == 'P' && b[1] >= '1' && b[1] <= '6' && (isPnmSpace(b[2]) || b[2] == '#')) return PictureKind::Pnm;
    if (hasIsoBrand(b, n, {"avif", "avis"})) return PictureKind::Avif;
    return PictureKind::Unknown;
}

PictureKind pictureKindOf(const std::vector<uint8_t>& bytes) { return pictureKindOf(bytes.data(), bytes.size()); }

std::string pictureKindList(const std::string& andAlso) {
    std::vector<std::string> names;
    for (const KindName& kind : Kinds) names.emplace_back(kind.name);
    if (!andAlso.empty()) names.push_back(andAlso);
    std::string list;
    // Commas join the names up to the last, which follows " or ": "PNG, JPEG" and so on to "PNM or
    // AVIF". andAlso, when given, takes the last place.
    for (size_t i = 0; i < names.size(); ++i)
        list += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    return list;
}

bool hasShapesFileName(const std::string& fileName) { return endsWithAny(fileName, {".shapes"}); }

bool hasPictureFileName(const std::string& fileName) {
    return hasShapesFileName(fileName) ||
           std::any_of(std::begin(Kinds), std::end(Kinds), [&](const KindName& k) { return endsWithAny(fileName, k.endings); });
}

bool hasRefusedFileName(const std::string& fileName) { return endsWithAny(fileName, {".heic", ".heif", ".svg"}); }

bool hasIsoBrand(const uint8_t* bytes, size_t count, std::initializer_list<const char*> brands) {
    if (count < 16 || std::memcmp(bytes + 4, "ftyp", 4) != 0) return false;
    // The box states its own size, cut to the bytes at hand so that no brand is read past them.
    // From 8 the loop jumps to 16, over the version, then goes by 4; a size below 12 gives false.
    size_t box = readBigEndian(bytes, 4);
    box = std::min(box, count);
    // The main brand at 8, its version at 12, then the compatible brands.
    for (size_t at = 8; at + 4 <= box; at += at == 8 ? 8 : 4)
        for (const char* brand : brands)
            if (std::memcmp(bytes + at, brand, 4) == 0) return true;
    return false;
}

// mif1 is a general brand that AVIF files may list too, so ask pictureKindOf first: this function
// would call such a file HEIC.
std::string refusedKind(const std::vector<uint8_t>& bytes) {
    if (hasIsoBrand(bytes.data(), bytes.size(), {"heic", "heix", "hevc", "hevx", "heim", "heis", "hevm", "hevs", "mif1", "msf1"}))
        return "HEIC pictures are not supported; save the picture as JPEG or PNG (on an iPhone: Settings, "
               "Camera, Formats, Most Compatible)";
    std::string start(bytes.begin(), bytes.begin() + static_cast<long>(std::min<size_t>(bytes.size(), 4096)));
    // A byte-order mark and blanks may come first, then an opening angle bracket must follow, so
    // prose that merely mentions an svg element is not taken for a drawing. An XML declaration
    // before the element is fine, within the first 4096 bytes.
    size_t first = start.find_first_not_of(" \t\r\n", start.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0);
    if (first != std::string::npos && start.compare(first, 1, "<") == 0 && start.find("<svg") != std::string::npos)
        return "SVG drawings are not supported; save the picture as JPEG or PNG";
    return "";
}
