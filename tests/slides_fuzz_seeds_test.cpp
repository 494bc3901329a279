// The picture fuzz target's seeds reach the decoders their names promise:
// a seed named "tif_planar" holds a TIFF file that the TIFF reader takes. A
// seed for an error path says so with "bad", "cut" or "broken" in its name,
// or is of a kind that is refused (HEIC, SVG), and is refused with a reason. The first byte is the target's own: the
// drawing flag and the fit mode.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>

#include "decoders/decode_picture.h"
#include "support/replay.h"
#include "support/slide_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

bool startsWith(const Bytes& bytes, size_t at, const std::string& text) {
    return bytes.size() >= at + text.size() && std::memcmp(bytes.data() + at, text.data(), text.size()) == 0;
}

// Whether the file's first bytes are those of the kind.
bool looksLike(const std::string& kind, const Bytes& file) {
    if (kind == "png") return startsWith(file, 0, "\x89PNG\r\n\x1a\n");
    if (kind == "jpg" || kind == "jpeg") return startsWith(file, 0, "\xFF\xD8\xFF");
    if (kind == "gif") return startsWith(file, 0, "GIF87a") || startsWith(file, 0, "GIF89a");
    if (kind == "bmp") return startsWith(file, 0, "BM");
    if (kind == "webp") return startsWith(file, 0, "RIFF") && startsWith(file, 8, "WEBP");
    if (kind == "tif" || kind == "tiff") return startsWith(file, 0, std::string("II*\0", 4)) || startsWith(file, 0, std::string("MM\0*", 4));
    if (kind == "pnm" || kind == "ppm" || kind == "pgm" || kind == "pbm")
        return file.size() >= 2 && file[0] == 'P' && file[1] >= '1' && file[1] <= '6';
    if (kind == "avif") return startsWith(file, 4, "ftypavif");
    if (kind == "heic") return startsWith(file, 4, "ftypheic");
    if (kind == "svg") return startsWith(file, 0, "<?xml") || startsWith(file, 0, "<svg");
    if (kind == "shapes") return startsWith(file, 0, "canvas") || startsWith(file, 0, "#");
    return false;
}

TEST(SlidesFuzzSeeds, EverySeedDecodesAsTheKindItsNameSays) {
    const char* const kinds[] = {"png", "jpg", "jpeg", "gif", "bmp", "webp", "tif", "tiff", "pnm", "ppm", "pgm", "pbm", "avif", "shapes", "heic", "svg"};
    const std::string folder = sourcePath("tests/fuzz/corpus/picture");
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string name = entry.path().filename().string(), kind;
        bool refused = false;
        std::stringstream parts(name);
        for (std::string part; std::getline(parts, part, '_');) {
            for (const char* k : kinds) kind = kind.empty() && part == k ? part : kind;
            refused = refused || part == "bad" || part == "cut" || part == "broken" || part == "heic" || part == "svg";
        }
        ASSERT_FALSE(kind.empty()) << name << ": the name says no kind";
        Bytes seed = readFileBytes(entry.path().string());
        ASSERT_FALSE(seed.empty()) << name;
        Bytes file(seed.begin() + 1, seed.end());
        bool shapes = seed[0] & 4;
        EXPECT_EQ(shapes, kind == "shapes") << name << ": the first byte's drawing flag";
        EXPECT_TRUE(looksLike(kind, file)) << name << ": does not begin as a " << kind << " file";
        Picture picture;
        std::string error;
        bool decoded = decodePicture(file, shapes, picture, error, PictureLimits{2048, 1 << 20}); // the target's limits
        EXPECT_EQ(decoded, !refused) << name << ": " << error;
    }
}

} // namespace
