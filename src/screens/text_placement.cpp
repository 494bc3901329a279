// Placing text: centred on a column, or one character at a time with the
// per-character advances that make the 8-pixel cells look proportional.
#include <array>
#include <cstring>
#include <string_view>

#include "gfx/text.h"
#include "screens/kit.h"

namespace {

struct Spacing {
    int8_t shift;   // where the glyph goes relative to the pen
    uint8_t advance; // how far the pen then moves
};

using SpacingTable = std::array<Spacing, 256>;

constexpr void assign(SpacingTable& table, std::string_view characters, Spacing spacing) {
    for (char ch : characters) table[static_cast<uint8_t>(ch)] = spacing;
}

// The built-in 8-pixel sets: narrow letters pull in, and some sit one pixel left.
constexpr SpacingTable KernedSpacing = [] {
    SpacingTable table{};
    table.fill({0, 8});
    assign(table, " .Iil", {-1, 5});
    assign(table, "()t", {-1, 6});
    assign(table, "AQSTUVYcefjnosvyz", {0, 7});
    return table;
}();

// SMALL.FNT: every glyph at the pen, advances from 2 to 7.
constexpr SpacingTable SmallSpacing = [] {
    SpacingTable table{};
    table.fill({0, 5});
    assign(table, ",.:;il", {0, 2});
    assign(table, "()1", {0, 3});
    assign(table, "!\"I[]{}", {0, 4});
    assign(table, "#$%&*+-/=MNTVWXYZ^_mqvwx", {0, 6});
    assign(table, "<>~", {0, 7});
    return table;
}();

void drawSpaced(int16_t x, int16_t y, const char* text, const SpacingTable& table) {
    size_t length = std::strlen(text);
    int16_t pen = x;
    for (size_t i = 0; i < length; ++i) {
        uint8_t code = static_cast<uint8_t>(text[i]);
        const char single[2] = {text[i], '\0'};
        drawString(static_cast<int16_t>(pen + table[code].shift), y, single);
        pen = static_cast<int16_t>(pen + table[code].advance);
    }
}

} // namespace

void drawKernedText(int16_t x, int16_t y, const char* text) { drawSpaced(x, y, text, KernedSpacing); }

void drawSmallText(int16_t x, int16_t y, const char* text) { drawSpaced(x, y, text, SmallSpacing); }

// drawString starts 8 pixels right of x, so the text's middle lies on x + 8.
void drawCentredText(int16_t x, int16_t y, const char* text) {
    uint16_t half = static_cast<uint16_t>(4u * std::strlen(text));
    drawString(static_cast<int16_t>(x - static_cast<int16_t>(half)), y, text);
}

// Small glyphs are counted as 5 pixels each, whatever their real advance.
void drawSmallCentredText(int16_t x, int16_t y, const char* text) {
    uint16_t width = static_cast<uint16_t>(5u * std::strlen(text));
    drawSmallText(static_cast<int16_t>(x - static_cast<int16_t>(width / 2u)), y, text);
}
