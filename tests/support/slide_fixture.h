// Slide and info files made to measure for the tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SlideFixture {
    std::string title = "Test Quiz";
    std::vector<std::string> names; // 20 names; empty gives "Slide 1" to "Slide 20"
    // Slide i: image pixel (x, y) = 16 + (i * 7 + x + y) % 240, palette entry e
    // = (e % 64, (e + i) % 64, (e * 3) % 64).
    std::vector<uint8_t> bytes() const;
};

uint8_t fixturePixel(int slide, int x, int y);
void fixturePaletteEntry(int slide, int entry, uint8_t rgb[3]);

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes);
// stb's image writers' callback: what they write goes on the end of the
// std::vector<uint8_t> given as `context`.
void collect(void* context, void* data, int size);
std::vector<uint8_t> readFileBytes(const std::string& path);
std::string textOf(const std::string& path); // the file's bytes as a text; empty when missing

// A grey BMP of 160 by 120, for tests where the picture does not matter:
// small, and fitted without a warning.
std::vector<uint8_t> greyBmp();

// An info file whose line k of slide i reads "Slide I line K".
std::vector<uint8_t> infoFixtureBytes();

// A directory holding SMALL.FNT, QUIZ.LUM and (unless noInfo) QUIZ.LUM.INF.
std::string quizDirectory(const std::string& name, const SlideFixture& fixture = {}, bool withInfo = true);
