#include "screens/text_metrics.h"

#include <array>

#include "data/code_page.h"
#include "gfx/text.h"

namespace {

using SpacingTable = std::array<GlyphSpacing, 256>;

// The cast keeps characters above 127 from becoming negative indices where char is signed. A
// character listed twice keeps the later spacing.
constexpr void assign(SpacingTable& table, std::string_view characters, GlyphSpacing spacing) {
    for (char ch : characters) table[static_cast<uint8_t>(ch)] = spacing;
}

// The code page's letters, each spaced as the glyphs drawn for it need.
void assignLetters(SpacingTable& table, std::u32string_view letters, GlyphSpacing spacing) {
    for (char32_t letter : letters) table[static_cast<uint8_t>(codePageCode(letter))] = spacing;
}

// The built-in 8-pixel sets: narrow letters pull in, and some sit one pixel
// left; an accented letter spaces as its base letter where its mark stays
// within the base letter's columns.
const SpacingTable KernedSpacing = [] {
    SpacingTable table{};
    table.fill({0, 8});
    assign(table, " .Iil", {-1, 5});
    assign(table, "()t", {-1, 6});
    assign(table, "AQSTUVYcefjnosvyz", {0, 7});
    assignLetters(table, U"İÎìíî", {-1, 5});
    assignLetters(table, U"ťț", {-1, 6});
    assignLetters(table, U"ĂĄćčŠęěšžŸńňŚśŞşŤŮźżȘșÀÁÂÃÄÅȚÙÚÛÜÝçèéêëñòóôõöýÿ", {0, 7});
    return table;
}();

// SMALL.FNT and LETTERS.FNT: every glyph at the pen, advances from 2 to 7,
// each glyph's ink one column short of its advance.
const SpacingTable SmallSpacing = [] {
    SpacingTable table{};
    table.fill({0, 5});
    assign(table, ",.:;il", {0, 2});
    assign(table, "()1", {0, 3});
    assign(table, "!\"I[]{}", {0, 4});
    assign(table, "#$%&*+-/=MNTVWXYZ^_mqvwx", {0, 6});
    assign(table, "<>~", {0, 7});
    assignLetters(table, U"ı", {0, 2});
    assignLetters(table, U"ĺ¡ìí", {0, 3});
    assignLetters(table, U"İľłÌÍÎÏîï", {0, 4});
    assignLetters(table, U"€ĐŽđŸŁŃŇŤŹŻÆÐÑȚØÝæø", {0, 6});
    assignLetters(table, U"ďŒœ", {0, 7});
    return table;
}();

int travel(std::string_view text, const SpacingTable& table) {
    int width = 0;
    for (char ch : text) width += table[static_cast<uint8_t>(ch)].advance;
    return width;
}

} // namespace

GlyphSpacing kernedSpacing(uint8_t code) { return KernedSpacing[code]; }
GlyphSpacing smallSpacing(uint8_t code) { return SmallSpacing[code]; }

int kernedTextWidth(std::string_view text) { return travel(text, KernedSpacing); }
int smallTextWidth(std::string_view text) { return travel(text, SmallSpacing); }
int stringWidth(std::string_view text) { return CellWidth * static_cast<int>(text.size()); }

// The 16-bit arithmetic of the screens, kept as it is for texts of any length.
int16_t centredTextX(int16_t x, std::string_view text) {
    uint16_t half = static_cast<uint16_t>(4u * text.size());
    return static_cast<int16_t>(x - static_cast<int16_t>(half));
}

// The halving rounds down: three characters count 15 pixels and start 7 left of x.
int16_t smallCentredTextX(int16_t x, std::string_view text) {
    uint16_t width = static_cast<uint16_t>(5u * text.size());
    return static_cast<int16_t>(x - static_cast<int16_t>(width / 2u));
}

TextColumns stringColumns(int16_t x, std::string_view text) {
    int left = x + CellWidth;
    return {left, left + stringWidth(text) - 1};
}

// One column goes for the inclusive edge and one for the blank: "il" at x 0 begins at 8, travels 4
// and ends at 10.
TextColumns smallTextColumns(int16_t x, std::string_view text) {
    int left = x + CellWidth;
    return {left, text.empty() ? left - 1 : left + smallTextWidth(text) - 2};
}
