/*
 * Makes the files the tests run on, and reads files back as bytes or text. Pixels and palette
 * entries come from two small formulas, so a test can compute an expected value instead of storing
 * one. SlideFixture::bytes lays them out as a slide file, and quizDirectory writes that beside the
 * font and an optional info file in a scratch folder.
 */
#include "support/slide_fixture.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "data/quiz_format.h"
#include "support/replay.h"

// The result runs from 16 to 255, so indices 0 to 15 do not occur in a slide's image. Slide 1 at
// (3, 2) gives 16 + 12 % 240 = 28.
uint8_t fixturePixel(int slide, int x, int y) { return static_cast<uint8_t>(16 + (slide * 7 + x + y) % 240); }

// Components stay below 64, the 6-bit range Snap::dac returns. Entry 70 of slide 1 is (6, 7, 18);
// green alone depends on the slide.
void fixturePaletteEntry(int slide, int entry, uint8_t rgb[3]) {
    rgb[0] = static_cast<uint8_t>(entry % 64);
    rgb[1] = static_cast<uint8_t>((entry + slide) % 64);
    rgb[2] = static_cast<uint8_t>((entry * 3) % 64);
}

std::vector<uint8_t> SlideFixture::bytes() const {
    std::vector<uint8_t> file(SlideMagic, SlideMagic + MagicBytes);
    // The zero-filled field pads a short title; a longer one is cut at TitleBytes.
    std::vector<uint8_t> field(TitleBytes, 0);
    std::memcpy(field.data(), title.data(), std::min<size_t>(title.size(), TitleBytes));
    file.insert(file.end(), field.begin(), field.end());
    for (int i = 0; i < static_cast<int>(SlideCount); ++i) {
        for (int e = 0; e < 256; ++e) {
            uint8_t rgb[3];
            fixturePaletteEntry(i, e, rgb);
            file.insert(file.end(), rgb, rgb + 3);
        }
        for (int y = 0; y < static_cast<int>(SlideImageHeight); ++y)
            for (int x = 0; x < static_cast<int>(SlideImageWidth); ++x) file.push_back(fixturePixel(i, x, y));
        // A non-empty `names` needs an entry for each slide, as the index is not checked.
        std::string name = names.empty() ? "Slide " + std::to_string(i + 1) : names[static_cast<size_t>(i)];
        std::vector<uint8_t> nameField(NameBytes, 0);
        std::memcpy(nameField.data(), name.data(), std::min<size_t>(name.size(), NameBytes));
        file.insert(file.end(), nameField.begin(), nameField.end());
    }
    return file;
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    // The temporary stream closes at the end of the statement, so the file is complete on return.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> readFileBytes(const std::string& path) {
    // A file that cannot be opened reads as an empty vector, with no error.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string textOf(const std::string& path) {
    std::vector<uint8_t> bytes = readFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

void collect(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

std::vector<uint8_t> greyBmp() {
    // The file header and the information header, then 120 rows of 160
    // pixels, 3 bytes each: the window's shape and size, enlarged and padded
    // by no fit.
    const uint32_t width = 160, height = 120, pixelBytes = width * height * 3, fileBytes = 54 + pixelBytes;
    std::vector<uint8_t> file = {'B', 'M'};
    auto le = [&file](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) file.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    le(fileBytes, 4), le(0, 4), le(54, 4);
    le(40, 4), le(width, 4), le(height, 4), le(1, 2), le(24, 2), le(0, 4), le(pixelBytes, 4);
    file.resize(54, 0); // resolution and palette: none
    // Rows take 160 * 3 = 480 bytes, a multiple of 4, so they need none of BMP's row padding.
    file.resize(fileBytes, 0x7F);
    return file;
}

std::vector<uint8_t> infoFixtureBytes() {
    std::vector<uint8_t> info(InfoSetBytes, 0);
    for (size_t i = 0; i < SlideCount; ++i) {
        for (size_t k = 0; k < InfoLines; ++k) {
            std::string line = "Slide " + std::to_string(i + 1) + " line " + std::to_string(k + 1);
            std::memcpy(info.data() + infoLineOffset(i, k), line.data(), line.size());
        }
    }
    return info;
}

std::string quizDirectory(const std::string& name, const SlideFixture& fixture, bool withInfo) {
    std::string dir = scratchDirectory(name);
    // copy_file throws when the build directory has no SMALL.FNT.
    std::filesystem::copy_file(buildPath("SMALL.FNT"), dir + "/SMALL.FNT");
    writeFile(dir + "/QUIZ.LUM", fixture.bytes());
    if (withInfo) writeFile(infoFileName(dir + "/QUIZ.LUM"), infoFixtureBytes());
    return dir;
}
