// The character sets generated from assets/fonts: the three built-in sets,
// and SMALL.FNT and LETTERS.FNT in the build directory; and each glyph as
// the game draws it against its text art.
#include "data/code_page.h"
#include "gfx/text.h"
#include "gfx/text_style.h"
#include "machine/charsets.h"
#include "screens/text_metrics.h"
#include "support/gfx_screen.h"
#include "support/replay.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

int smallAdvance(int code) { return smallSpacing(static_cast<uint8_t>(code)).advance; }

// One byte is one row of eight pixels, so `glyph` must have `height` readable bytes. A single set
// bit in one of them counts as ink.
bool hasInk(const uint8_t* glyph, int height) {
    for (int row = 0; row < height; ++row)
        if (glyph[row] != 0) return true;
    return false;
}

// A file that cannot be opened gives an empty vector instead of an error, so tests check the size
// before they index into it.
std::vector<uint8_t> readBuildFile(const std::string& name) {
    std::ifstream file(buildPath(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
std::vector<uint8_t> readSmallFont() { return readBuildFile("SMALL.FNT"); }

// The glyphs of codes 0 to 255 of the small font, as the game loads them.
std::vector<uint8_t> smallFontTable() {
    // 2048 bytes, eight per code. Codes 0 to 31 stay zero because SMALL.FNT starts at the space,
    // code 32.
    std::vector<uint8_t> table(256 * 8, 0), font = readSmallFont(), letters = readBuildFile("LETTERS.FNT");
    std::copy(font.begin(), font.end(), table.begin() + 32 * 8);
    // With files of 768 and 1024 bytes, the first fills bytes 256 to 1023 and this one 1024 to
    // 2047, the end of the table.
    std::copy(letters.begin(), letters.end(), table.begin() + 128 * 8);
    return table;
}

// A text-art font: each glyph's rows of '#' and '.', by code.
std::map<int, std::vector<std::string>> readArt(const std::string& name) {
    std::ifstream file(sourcePath("assets/fonts/" + name));
    std::map<int, std::vector<std::string>> glyphs;
    std::string line;
    // No glyph is open yet, so rows of art above the first heading are dropped.
    int code = -1;
    while (std::getline(file, line)) {
        // Searching back from position 0 matches only at the start of the line. The number is read
        // from the seventh character on: "glyph 200" opens code 200, and the rows that follow are
        // added to it.
        if (line.rfind("glyph ", 0) == 0) code = std::stoi(line.substr(6));
        else if (code >= 0 && !line.empty() && line.find_first_not_of("#.") == std::string::npos)
            glyphs[code].push_back(line);
    }
    // A code whose heading has no rows gets no entry, and a missing file gives an empty map.
    // Callers must look for a code before using it.
    return glyphs;
}

// The glyph of a code starts at `table + code * height`: code 65 of the 14-row set is at byte 910.
struct BuiltinSet {
    const uint8_t* table;
    int height;
};
const BuiltinSet builtinSets[] = {{machine::builtinCharacterSet8, 8},
                                  {machine::builtinCharacterSet14, 14},
                                  {machine::builtinCharacterSet16, 16}};

} // namespace

TEST(BuiltinCharacterSets, EveryPrintableGlyphHasInkAndSpaceIsBlank) {
    for (const BuiltinSet& set : builtinSets) {
        EXPECT_FALSE(hasInk(set.table + 32 * set.height, set.height)) << "height " << set.height;
        for (int code = 33; code <= 126; ++code)
            EXPECT_TRUE(hasInk(set.table + code * set.height, set.height))
                << "height " << set.height << ", code " << code;
    }
}

TEST(BuiltinCharacterSets, InkLeavesTheLastColumnOfTheCellBlank) {
    for (const BuiltinSet& set : builtinSets)
        for (int code = 0; code < 256; ++code)
            for (int row = 0; row < set.height; ++row)
                EXPECT_EQ(set.table[code * set.height + row] & 0x01, 0)
                    << "height " << set.height << ", code " << code << ", row " << row;
}

TEST(SmallFont, IsGlyphsForCodes32To127) {
    EXPECT_EQ(readSmallFont().size(), 768u);
}

TEST(SmallFont, EveryPrintableGlyphHasInkAndSpaceIsBlank) {
    const std::vector<uint8_t> font = readSmallFont();
    // Stops the test here if the file is missing or short, since the reads below would otherwise
    // run past the vector.
    ASSERT_EQ(font.size(), 768u);
    EXPECT_FALSE(hasInk(&font[0], 8));
    for (int code = 33; code <= 126; ++code)
        EXPECT_TRUE(hasInk(&font[static_cast<size_t>(8 * (code - 32))], 8)) << "code " << code;
}

TEST(SmallFont, EveryGlyphLeavesABlankColumnBeforeTheNext) {
    const std::vector<uint8_t> font = readSmallFont();
    ASSERT_EQ(font.size(), 768u);
    for (int code = 32; code <= 127; ++code) {
        // Ink only in columns 0 .. advance - 2: bits 7 down to 9 - advance.
        const int advance = smallAdvance(code);
        // An advance of 6 shifts by 3 and, cut to a byte, gives 0xF8: columns 0 to 4 may hold ink,
        // and bits 2 to 0 must be clear. The shift needs an advance of at most 9.
        const uint8_t allowed = static_cast<uint8_t>(0xFF << (9 - advance));
        for (int row = 0; row < 8; ++row)
            EXPECT_EQ(font[static_cast<size_t>(8 * (code - 32) + row)] & ~allowed, 0)
                << "code " << code << " (advance " << advance << "), row " << row;
    }
}

TEST(SmallFont, LettersFileHoldsCodes128To255EachWithInkAndABlankColumnBeforeTheNext) {
    const std::vector<uint8_t> table = smallFontTable();
    // 128 glyphs of 8 bytes. Unlike SMALL.FNT on its own, the joined table is indexed by the code
    // itself, with no 32 taken off.
    ASSERT_EQ(readBuildFile("LETTERS.FNT").size(), 1024u);
    for (int code = 128; code < 256; ++code) {
        EXPECT_TRUE(hasInk(&table[static_cast<size_t>(8 * code)], 8)) << "code " << code;
        const int advance = smallAdvance(code);
        const uint8_t allowed = static_cast<uint8_t>(0xFF << (9 - advance));
        for (int row = 0; row < 8; ++row)
            EXPECT_EQ(table[static_cast<size_t>(8 * code + row)] & ~allowed, 0)
                << "code " << code << " (advance " << advance << "), row " << row;
    }
}

namespace {

struct ArtFont {
    const char* art;
    int height; // 0: the small font, installed as the game installs it
};
const ArtFont artFonts[] = {{"small.txt", 0}, {"builtin8.txt", 8}, {"builtin14.txt", 14}, {"builtin16.txt", 16}};

// Draws single characters through the game's own text code and reads the pixels back. A test sets
// the colours, calls `select` for a font, then passes the height it returns to `drawn`.
class DrawnGlyphs : public gfxtest::GraphicsTest {
protected:
    // Held by the fixture so that the table handed to `setCharacterTable` outlives the drawing
    // done with it.
    std::vector<uint8_t> small = smallFontTable();
    int select(const ArtFont& font) {
        setTextStyle(1, 0, static_cast<int16_t>(font.height == 0 ? 8 : font.height));
        // Comes after `setTextStyle`, so that the small table is the last character set chosen.
        if (font.height == 0) platform::setCharacterTable(small.data(), static_cast<uint32_t>(small.size()));
        return font.height == 0 ? 8 : font.height;
    }
    // The cell the game paints for `code`, row by row as text art.
    std::vector<std::string> drawn(int code, int height) {
        // Without this, pixels of the glyph drawn before would be read as part of this one.
        gfxtest::clearScreen();
        const char text[] = {static_cast<char>(code), 0};
        drawString(0, 0, text);
        std::vector<std::string> rows;
        for (int y = 0; y < height; ++y) {
            std::string row;
            // A string drawn at x 0 has its first cell in columns 8 to 15. Any colour but 0 reads
            // as ink, so the background must be 0.
            for (int x = 8; x < 16; ++x) row += gfxtest::pixelAt(x, y) ? '#' : '.';
            rows.push_back(row);
        }
        return rows;
    }
};

} // namespace

TEST_F(DrawnGlyphs, EveryLetterOfTheCodePageIsDrawnAsItsArt) {
    setTextColours(15, 0);
    for (const ArtFont& font : artFonts) {
        const auto art = readArt(font.art);
        const int height = select(font);
        for (int code = 128; code < 256; ++code) {
            // Ends the test with the missing code named, where `at` below would throw.
            ASSERT_EQ(art.count(code), 1u) << font.art << " has no glyph " << code;
            EXPECT_EQ(drawn(code, height), art.at(code)) << font.art << ", code " << code;
        }
    }
}

TEST_F(DrawnGlyphs, EveryLetterDiffersFromItsBaseAndFromEveryOtherGlyph) {
    // Ð (Icelandic) and Đ (Croatian) are one shape in every font, as in print.
    const uint8_t sameShape[] = {static_cast<uint8_t>(codePageCode(U'Ð')), static_cast<uint8_t>(codePageCode(U'Đ'))};
    setTextColours(15, 0);
    for (const ArtFont& font : artFonts) {
        const int height = select(font);
        // Made anew for each font, so glyphs are compared only within one font.
        std::map<std::vector<std::string>, int> seen;
        for (int code = 33; code < 256; ++code) {
            // The second of the twin shapes would always clash with the first, so it is left out
            // here and compared with it after the loop.
            if (code == 127 || code == sameShape[1]) continue;
            // A picture already in the map is not replaced: `fresh` is false and `where` points to
            // the earlier code, which the message names.
            auto [where, fresh] = seen.emplace(drawn(code, height), code);
            EXPECT_TRUE(fresh) << font.art << ": code " << code << " looks like code " << where->second;
        }
        EXPECT_EQ(drawn(sameShape[0], height), drawn(sameShape[1], height)) << font.art;
    }
}
