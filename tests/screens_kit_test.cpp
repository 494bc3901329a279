// The screen kit in-process: where the text operations put each character
// and how far the text metrics say they reach, the logo's fade, and the
// control-mode screen's colour ramps.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "backends/headless/headless.h"
#include "gfx/text.h"
#include "gfx/text_style.h"
#include "gfx/video.h"
#include "platform/platform.h"
#include "screens/logo.h"
#include "screens/ramp.h"
#include "screens/text_metrics.h"
#include "screens/text_placement.h"

namespace {

// Every glyph but the blank lights only its cell's top-left pixel, so each
// drawn character shows as one pixel at its cell's first column.
std::array<uint8_t, 256 * 8> markerGlyphs() {
    // Eight bytes make a glyph, one per pixel row, so code * 8 is the index of a glyph's top row.
    // What the loop does not set stays zero and draws no ink.
    std::array<uint8_t, 256 * 8> table{};
    for (int code = 0; code < 256; ++code)
        if (code != ' ') table[static_cast<size_t>(code * 8)] = 0x80;
    return table;
}

// Kept for the whole run, so the pointer handed to setCharacterTable in startScreen stays valid
// through every test.
const std::array<uint8_t, 256 * 8> MarkerGlyphs = markerGlyphs();

// Run before each picture so that no pixel of an earlier one is counted. With text colours 15 and
// 0 only the markers come out non-zero, and non-zero is all that litColumns and litPixels look
// for.
void startScreen() {
    headless::start(true, 0);
    initGraphics();
    setTextStyle(1, 0, 8);
    setTextColours(15, 0);
    platform::setCharacterTable(MarkerGlyphs.data(), MarkerGlyphs.size());
}

// The framebuffer has one byte a pixel in rows of 320. Columns come out in ascending order, and
// two characters starting at the same column would give a single entry.
std::vector<int> litColumns(int y) {
    std::vector<int> columns;
    for (int x = 0; x < 320; ++x)
        if (platform::framebuffer()[y * 320 + x] != 0) columns.push_back(x);
    return columns;
}

int litPixels() {
    int count = 0;
    for (int i = 0; i < platform::FramebufferBytes; ++i) count += platform::framebuffer()[i] != 0;
    return count;
}

struct PlacementCase {
    const char* what;
    void (*draw)(int16_t, int16_t, const char*);
    int16_t x;
    const char* text;
    std::vector<int> columns; // first column of each inked cell
};

TEST(TextPlacement, CharactersLandWhereTheAdvanceTablesPutThem) {
    // A cell starts 8 right of the pen, so text drawn at 100 has its first marker at 108. The
    // centred calls first move the pen left by half the width: "Keyboard" is 8 * 5 = 40 wide,
    // which puts the pen at 234 - 20 = 214 and the first cell at 222. For "abc" half of 15 is
    // taken as 7, giving pen 93 and cell 101.
    const PlacementCase cases[] = {
        // Blanks move the pen by 5; the C cell starts at 210.
        {"controls heading", drawKernedText, 192, "  Controls", {210, 218, 225, 231, 238, 246, 252, 258}},
        // The I sits one pixel left of the pen at 192.
        {"instructions heading", drawKernedText, 192, "Instructions",
         {199, 205, 212, 218, 225, 233, 241, 247, 253, 259, 266, 273}},
        {"I and t pull left", drawKernedText, 0, "It", {7, 12}},
        {"bytes above 127 advance 8", drawKernedText, 100, "\xC8\x41", {108, 116}},
        {"small advances 2 to 7", drawSmallText, 100, ",(!#<a", {108, 110, 113, 117, 123, 130}},
        {"small I and digits", drawSmallText, 100, "I1 2", {108, 112, 120}},
        {"centred on x + 8", drawCentredText, 152, "ABCDEFGHIJKLMNO",
         {100, 108, 116, 124, 132, 140, 148, 156, 164, 172, 180, 188, 196, 204, 212}},
        {"small centred by 5 a character", drawSmallCentredText, 234, "Keyboard",
         {222, 227, 232, 237, 242, 247, 252, 257}},
        {"small centred, odd width rounds down", drawSmallCentredText, 100, "abc", {101, 106, 111}},
    };
    for (const PlacementCase& c : cases) {
        startScreen();
        c.draw(c.x, 50, c.text);
        EXPECT_EQ(litColumns(50), c.columns) << c.what;
        // The whole screen must hold as many lit pixels as row 50 alone, so a character that
        // strayed to another row is caught here.
        EXPECT_EQ(litPixels(), static_cast<int>(c.columns.size())) << c.what;
    }
}

// lumora-slides measures with the metrics: a character drawn where a text's
// width ends lands where the text drawn with it would have put it, and the
// centred texts start where the metrics say.
TEST(TextMetrics, WidthsEndWhereTheNextCharacterIsDrawn) {
    struct Case {
        const char* what;
        void (*draw)(int16_t, int16_t, const char*);
        int (*width)(std::string_view);
        const char* text;
        int expected;
    } cases[] = {
        {"kerned narrow letters", drawKernedText, kernedTextWidth, " .Iil()t", 5 * 5 + 3 * 6},
        {"kerned heading", drawKernedText, kernedTextWidth, "Instructions", 80},
        {"kerned accented letters", drawKernedText, kernedTextWidth, "\xEE\xF1\xC8", 5 + 7 + 8}, // î ñ È
        {"small accented letters", drawSmallText, smallTextWidth, "\xEF\xDF\x9C", 4 + 5 + 7},   // ï ß œ
        {"small advances 2 to 7", drawSmallText, smallTextWidth, ",(!#<a", 2 + 3 + 4 + 6 + 7 + 5},
        {"small answer name", drawSmallText, smallTextWidth, "Switzerland", 50},
        {"empty", drawSmallText, smallTextWidth, "", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.width(c.text), c.expected) << c.what;
        startScreen();
        // The reference picture: the text operation itself carries the pen from the last character
        // to the '#'.
        c.draw(100, 50, (std::string(c.text) + "#").c_str());
        // A copy, because the next startScreen and the drawing after it reuse the framebuffer.
        std::vector<uint8_t> whole(platform::framebuffer(), platform::framebuffer() + platform::FramebufferBytes);
        startScreen();
        c.draw(100, 50, c.text);
        // For ",(!#<a" the width is 27, so the '#' is drawn with the pen at 127. A width wrong by
        // one would shift its marker a column and the pictures would differ. With the empty text
        // both pictures are a lone '#' at 100.
        c.draw(static_cast<int16_t>(100 + c.width(c.text)), 50, "#");
        EXPECT_TRUE(std::equal(whole.begin(), whole.end(), platform::framebuffer())) << c.what;
    }
    // Unkerned text takes 8 a character, blanks included: 18 characters make 144, and half of that
    // is the 72 used in the next test.
    EXPECT_EQ(stringWidth("Flags of the World"), 8 * 18);
}

TEST(TextMetrics, CentredTextsStartWhereTheKitDrawsThem) {
    // The start is a pen position, without the 8 columns that the drawing adds. An empty text has
    // no width to halve, so it starts at x itself, even an odd one such as 81.
    struct Case {
        void (*centred)(int16_t, int16_t, const char*);
        void (*plain)(int16_t, int16_t, const char*);
        int16_t (*start)(int16_t, std::string_view);
        int16_t x;
        const char* text;
        int16_t expected;
    } cases[] = {
        {drawCentredText, drawString, centredTextX, 152, "Flags of the World", 152 - 72},
        {drawCentredText, drawString, centredTextX, 81, "", 81},
        {drawSmallCentredText, drawSmallText, smallCentredTextX, 234, "Keyboard", 234 - 20},
        {drawSmallCentredText, drawSmallText, smallCentredTextX, 100, "abc", 100 - 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.start(c.x, c.text), c.expected) << c.text;
        startScreen();
        c.centred(c.x, 50, c.text);
        std::vector<uint8_t> centred(platform::framebuffer(), platform::framebuffer() + platform::FramebufferBytes);
        startScreen();
        // Drawn from the expected number, not from what start() returned, so the centred drawing
        // is checked independently of the metric.
        c.plain(c.expected, 50, c.text);
        EXPECT_TRUE(std::equal(centred.begin(), centred.end(), platform::framebuffer())) << c.text;
    }
}

// One sentence drawn in two calls. The apostrophe's pen is at 273, so its cell starts at 281; the
// second call's pen at 274 puts the t at 282, the very next column.
TEST(TextPlacement, SplitInstructionsLineMeetsItsSecondPiece) {
    startScreen();
    drawSmallText(171, 67, "It also means you can'");
    drawSmallText(274, 67, "t use");
    std::vector<int> columns = litColumns(67);
    ASSERT_GE(columns.size(), 2u);
    // The apostrophe is drawn at the pen 5 before 278; "t use" begins at 282.
    auto apostrophe = std::find(columns.begin(), columns.end(), 281);
    ASSERT_NE(apostrophe, columns.end());
    EXPECT_EQ(*(apostrophe + 1), 282);
}

TEST(TextPlacement, EmptyTextDrawsNothing) {
    startScreen();
    // The screen is checked once after all four calls, so ink from any one of them fails the test.
    // The centred ones must also cope with a width of zero.
    for (auto draw : {drawKernedText, drawSmallText, drawCentredText, drawSmallCentredText}) draw(100, 50, "");
    EXPECT_EQ(litPixels(), 0);
}

// Components are numbered 0 red, 1 green and 2 blue; a component above 2 would read past rgb.
int dac(int index, int component) {
    uint8_t rgb[3];
    platform::getDacRegister(static_cast<uint8_t>(index), rgb);
    return rgb[component];
}

TEST(Logo, FadesRedGreenAndBlueUpOver21Ticks) {
    headless::start(true, 0);
    initGraphics();
    // Start values that are neither 0 nor the fade's final 60, so a register left alone can be
    // told from one that was written.
    for (int r : {1, 4, 9}) setDacRegister(static_cast<int16_t>(r), 11, 22, 33);
    int64_t before = headless::now();
    drawLogo(96, 0);
    // With 0 as the second argument the logo is drawn without a fade: no time passes and the
    // registers keep the values set above.
    EXPECT_EQ(headless::now(), before);
    EXPECT_EQ(dac(1, 0), 11);
    EXPECT_EQ(dac(4, 1), 22);

    drawLogo(92, 1);
    EXPECT_EQ(headless::now() - before, 21 * headless::UnitsPerTick);
    // Each register ends with one component at 60, red in 1, green in 4 and blue in 9, and the
    // start values of the others must be gone.
    EXPECT_EQ(dac(1, 0), 60);
    EXPECT_EQ(dac(1, 1), 0);
    EXPECT_EQ(dac(4, 1), 60);
    EXPECT_EQ(dac(4, 2), 0);
    EXPECT_EQ(dac(9, 2), 60);
    EXPECT_EQ(dac(9, 0), 0);
}

// Rounding matters here: an ordinary double multiplication turns 5 * 1.2 into exactly 6.0, since
// the true product lies nearer to 6 than to the next double below. Truncating that would give 6,
// so rampValue has to truncate the unrounded product to reach the 5 in the table. Factors 0.5 and
// 1.5 are exact in binary and do not show the difference.
TEST(ControlModeRamp, ValuesAreTheExactProductsTruncated) {
    struct Ramp {
        double factor;
        std::array<int, 30> values;
    } ramps[] = {
        {1.3, {0, 1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15, 16, 18, 19, 20, 22, 23, 24, 26, 27, 28, 29, 31, 32, 33, 35,
               36, 37}},
        {1.5, {0, 1, 3, 4, 6, 7, 9, 10, 12, 13, 15, 16, 18, 19, 21, 22, 24, 25, 27, 28, 30, 31, 33, 34, 36, 37, 39, 40,
               42, 43}},
        // The double nearest 1.2 is just below it: 5 at step 5, not 6.
        {1.2, {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17, 19, 20, 21, 22, 23, 25, 26, 27, 28, 29, 31, 32,
               33, 34}},
        {0.5, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14}},
    };
    for (const Ramp& ramp : ramps)
        for (int16_t k = 0; k < 30; ++k) EXPECT_EQ(rampValue(k, ramp.factor), ramp.values[static_cast<size_t>(k)])
            << ramp.factor << " at step " << k;
}

} // namespace
