// Text: where cells land, how glyph bits are painted, the style and colour
// setters, and text that runs off the screen or has no glyph.
#include "gfx/graphics_state.h"
#include "gfx/text.h"
#include "gfx/text_style.h"
#include "machine/charsets.h"
#include "support/gfx_screen.h"

#include <string>

namespace {

using namespace gfxtest;

constexpr uint8_t Full = 0xFF;

// A table of the program's own font size: 128 glyphs of 8 rows, every glyph a
// solid block unless a test gives it rows of its own. Held on the heap at its
// exact size so that a read beyond it is caught.
struct GlyphTable {
    std::vector<uint8_t> bytes;
    int height;
    GlyphTable(int glyphs, int rows) : bytes(static_cast<size_t>(glyphs * rows), Full), height(rows) {}
    // The rows go into the buffer already installed, and tests expect the new glyph without
    // installing again, so the table must outlive the drawing. The cast keeps codes from 0x80 up
    // from becoming negative indexes where char is signed.
    void set(char code, std::initializer_list<uint8_t> rows) {
        std::copy(rows.begin(), rows.end(), bytes.begin() + static_cast<uint8_t>(code) * height);
    }
    void install() { platform::setCharacterTable(bytes.data(), static_cast<uint32_t>(bytes.size())); }
};

// The pixels of solid cells for n characters of a string drawn at (x, y).
Points solidCells(int x, int y, int n, int height, bool slanted) {
    // Cell i begins at x + 8 * (i + 1), and a slanted cell moves one pixel left with each row
    // down. For x 90 the first cell starts at 98 in row 0 and at 83 in row 15. Points off the
    // screen are kept; callers that need them cut use onScreenOnly.
    Points points;
    for (int i = 0; i < n; ++i)
        for (int r = 0; r < height; ++r)
            for (int c = 0; c < 8; ++c) points.insert({x + 8 * (i + 1) - (slanted ? r : 0) + c, y + r});
    return points;
}

class Text : public GraphicsTest {
protected:
    GlyphTable small{128, 8};
    void SetUp() override {
        GraphicsTest::SetUp();
        // Goes in after the base set-up, so that tests start with solid glyphs whatever table that
        // left active.
        small.install();
    }
};

TEST_F(Text, CellsStartEightPixelsRightOfX) {
    drawString(100, 96, "F1");
    EXPECT_EQ(inked(), solidCells(100, 96, 2, 8, false));
    Points cells = inked();
    // Two cells from x 100 cover columns 108 to 123.
    EXPECT_EQ(cells.begin()->first, 108);
    EXPECT_EQ(cells.rbegin()->first, 123);
    clearScreen();
    drawString(100, 96, "");
    EXPECT_TRUE(inked().empty());
}

TEST_F(Text, BitSevenIsTheLeftmostPixel) {
    // With x 42 the cell starts at 50, so 0x80 inks column 50, 0x01 column 57, and 0xC3 the two
    // columns at either end of the last row.
    small.set('A', {0x80, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC3});
    setTextColours(9, 0);
    drawString(42, 60, "A");
    EXPECT_EQ(inked(), (Points{{50, 60}, {57, 61}, {50, 67}, {51, 67}, {56, 67}, {57, 67}}));
    EXPECT_EQ(pixelAt(50, 60), 9);
}

TEST_F(Text, OpaqueCellsPaintEveryPixelTransparentOnlyInk) {
    small.set('B', {0xAA, 0x55, 0xF0, 0x0F, 0x81, 0x42, 0x24, 0x18});
    for (int opaque : {0, 1}) {
        std::memset(screen(), 0x33, platform::FramebufferBytes);
        setTextStyle(1, static_cast<int16_t>(opaque), 8);
        small.install(); // the style loaded the built-in set
        // Ink of colour 0 on a screen of 0x33 shows that ink is painted even when its colour is 0,
        // and is not taken for background.
        setTextColours(0, 7);
        drawString(12, 30, "B");
        const uint8_t rows[] = {0xAA, 0x55, 0xF0, 0x0F, 0x81, 0x42, 0x24, 0x18};
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c) {
                const bool ink = (rows[r] >> (7 - c)) & 1;
                EXPECT_EQ(pixelAt(20 + c, 30 + r), ink ? 0 : opaque ? 7 : 0x33) << opaque << " " << c << "," << r;
            }
        // The cell covers columns 20 to 27 and rows 30 to 37; these four points lie just outside
        // its four sides.
        for (auto [x, y] : std::initializer_list<Point>{{19, 30}, {28, 30}, {20, 29}, {20, 38}})
            EXPECT_EQ(pixelAt(x, y), 0x33) << opaque << " " << x << "," << y;
    }
}

TEST_F(Text, SlantedRowsLeanOnePixelEachAndUprightRowsStack) {
    GlyphTable tall(256, 16);
    for (int upright : {0, 1}) {
        clearScreen();
        setTextStyle(static_cast<int16_t>(upright), 0, 16);
        tall.install();
        drawString(90, 40, "Ab");
        EXPECT_EQ(inked(), solidCells(90, 40, 2, 16, upright == 0)) << "upright " << upright;
    }
    clearScreen();
    // Here x is the cell's own left edge, without the eight pixels drawString adds, hence 42 in
    // the expected cells. The loop ended with the upright style set, yet the glyph still leans:
    // row 15 starts at 50 - 15 = 35.
    drawGlyphOpaque('x', 50, 10, 311, 1, 2);
    EXPECT_EQ(inked(), solidCells(42, 10, 1, 16, true));
    EXPECT_EQ(pixelAt(35, 25), 1);
}

TEST_F(Text, StyleAndColourSettersMapOutOfRangeValues) {
    // Out-of-range flags do not follow one rule: upright takes 2 as 1 and -3 as 0, while opaque
    // takes -1 as 1 and 5 as 0. Heights 8, 14 and 16 are kept, and the others tried, 12 and 0,
    // become 8.
    const struct {
        int16_t upright, opaque, height;
        int16_t wantUpright, wantOpaque, wantHeight;
        const uint8_t* table;
    } styles[] = {
        {2, -1, 12, 1, 1, 8, machine::builtinCharacterSet8},
        {-3, 5, 16, 0, 0, 16, machine::builtinCharacterSet16},
        {1, 0, 14, 1, 0, 14, machine::builtinCharacterSet14},
        {0, 1, 8, 0, 1, 8, machine::builtinCharacterSet8},
        {1, 1, 0, 1, 1, 8, machine::builtinCharacterSet8},
    };
    for (const auto& s : styles) {
        // Puts a foreign table in place first, so the pointer check below passes only if
        // setTextStyle itself loaded the built-in set.
        small.install();
        setTextStyle(s.upright, s.opaque, s.height);
        EXPECT_EQ(graphicsState.textUpright, s.wantUpright) << s.upright;
        EXPECT_EQ(graphicsState.textOpaque, s.wantOpaque) << s.opaque;
        EXPECT_EQ(graphicsState.textHeight, s.wantHeight) << s.height;
        EXPECT_EQ(platform::activeCharacterSet().table, s.table) << s.height;
        EXPECT_EQ(platform::activeCharacterSet().height, s.wantHeight) << s.height;
    }
    // Colours are held to the nearest end of 0 to 255, so 300 becomes 255 and -2 becomes 0.
    const struct {
        int16_t foreground, background, wantForeground, wantBackground;
    } colours[] = {{300, -2, 255, 0}, {-1, 256, 0, 255}, {0, 7, 0, 7}, {255, 128, 255, 128}};
    for (const auto& c : colours) {
        setTextColours(c.foreground, c.background);
        EXPECT_EQ(graphicsState.textColour, c.wantForeground);
        EXPECT_EQ(graphicsState.textBackColour, c.wantBackground);
    }
}

TEST_F(Text, IgnoresViewportWriteModeAndDrawingColour) {
    small.set('Q', {0x3C, 0x42, 0x81, 0x81, 0x89, 0x85, 0x42, 0x3D});
    fillPattern();
    setTextColours(12, 0);
    drawString(3, 150, "QQ");
    const std::vector<uint8_t> plain = snapshot();

    fillPattern();
    // The text covers columns 11 to 26, wholly left of this viewport, so clipping to it would
    // remove every pixel. The pattern is filled in again first, so both pictures start from the
    // same background.
    setViewport(100, 100, 200, 190);
    setWriteMode(Xor);
    setColour(3);
    drawString(3, 150, "QQ");
    EXPECT_EQ(snapshot(), plain);
}

// Solid cells that run off an edge: only their on-screen pixels are painted,
// nothing wraps into a neighbouring row, and the far side stays clean.
TEST_F(Text, TextOffTheScreenIsCutPixelByPixel) {
    GlyphTable tall(256, 16);
    // In the first case the cells start at 313 and 321, so seven columns of the first remain and
    // none of the second. In the slanted one at x 300 the second cell starts at 316 but leans
    // back, and from row 4 on it is wholly visible. Starting at -32768, the lean goes below the
    // 16-bit range, so positions must be worked out in a wider type.
    const struct {
        int x, y, n, upright, height;
    } cases[] = {
        {305, 0, 2, 1, 8},   {-20, 195, 3, 1, 8},  {150, -5, 1, 1, 8},    {300, 100, 2, 0, 16},
        {-8, 50, 2, 0, 16},  {2, 190, 4, 0, 16},   {32000, 10, 3, 1, 8},  {-32768, -32768, 5, 0, 16},
        {120, 199, 1, 1, 8}, {-15, -15, 3, 0, 16},
    };
    for (const auto& c : cases) {
        for (int opaque : {0, 1}) {
            clearScreen();
            setTextStyle(static_cast<int16_t>(c.upright), static_cast<int16_t>(opaque), static_cast<int16_t>(c.height));
            // The table must follow the style call, which loads a built-in set, and its rows must
            // match the height just chosen.
            if (c.height == 16) tall.install(); else small.install();
            setTextColours(1, 1);
            drawString(static_cast<int16_t>(c.x), static_cast<int16_t>(c.y), std::string(static_cast<size_t>(c.n), 'M').c_str());
            EXPECT_EQ(inked(), onScreenOnly(solidCells(c.x, c.y, c.n, c.height, c.upright == 0)))
                << c.x << "," << c.y << " upright " << c.upright << " opaque " << opaque;
        }
    }
}

TEST_F(Text, CodesBeyondTheActiveTableDrawNothing) {
    for (int opaque : {0, 1}) {
        clearScreen();
        setTextStyle(1, static_cast<int16_t>(opaque), 8);
        small.install();
        setTextColours(1, 2);
        // The table has 128 glyphs, so 0x7F is the last code with one. Codes above it paint
        // nothing, not even the background of an opaque cell.
        drawString(0, 0, "\x80\xC8\xFF");
        EXPECT_TRUE(inked().empty()) << "opaque " << opaque;
        drawString(0, 20, "\x7F\x80");
        EXPECT_EQ(inked(), solidCells(0, 20, 1, 8, false)) << "opaque " << opaque;
    }
}

} // namespace
