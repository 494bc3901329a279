// The character sets generated from assets/fonts: the three built-in sets and
// SMALL.FNT in the build directory.
#include "machine/charsets.h"
#include "support/replay.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Advances of the small text operation; every character not listed moves 5.
const struct {
    int advance;
    std::string characters;
} smallAdvances[] = {
    {2, ",.:;il"}, {3, "()1"}, {4, "!\"I[]{}"}, {6, "#$%&*+-/=MNTVWXYZ^_mqvwx"}, {7, "<>~"},
};

int smallAdvance(int code) {
    for (const auto& entry : smallAdvances)
        if (entry.characters.find(static_cast<char>(code)) != std::string::npos) return entry.advance;
    return 5;
}

bool hasInk(const uint8_t* glyph, int height) {
    for (int row = 0; row < height; ++row)
        if (glyph[row] != 0) return true;
    return false;
}

std::vector<uint8_t> readSmallFont() {
    std::ifstream file(buildPath("SMALL.FNT"), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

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
        const uint8_t allowed = static_cast<uint8_t>(0xFF << (9 - advance));
        for (int row = 0; row < 8; ++row)
            EXPECT_EQ(font[static_cast<size_t>(8 * (code - 32) + row)] & ~allowed, 0)
                << "code " << code << " (advance " << advance << "), row " << row;
    }
}
