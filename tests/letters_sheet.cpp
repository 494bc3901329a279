// Draws every glyph of codes 128 to 255 in the small font and the three
// built-in sets with the game's own text drawing, into one PNG picture
// (each screen pixel 3 by 3), for judging the glyphs by eye:
//   letters-sheet OUT.png   (run from a folder holding SMALL.FNT and LETTERS.FNT)
#include <cstdio>
#include <string>
#include <vector>

#include "backends/headless/headless.h"
#include "data/font_file.h"
#include "gfx/text.h"
#include "gfx/text_style.h"
#include "gfx/video.h"
#include "platform/palette_png.h"
#include "platform/platform.h"
#include "shared/game_state.h"

namespace {

constexpr int Scale = 3;
constexpr int PerRow = 32;
constexpr int Width = 8 * (PerRow + 2);

struct Font {
    const char* label;
    int height; // 0: the small font
};

// One band of the picture: the font's name, then its glyphs in rows of 32.
std::vector<uint8_t> band(const Font& font) {
    int height = font.height == 0 ? 8 : font.height;
    int pitch = height + 3;
    std::fill(platform::framebuffer(), platform::framebuffer() + platform::FramebufferBytes, 0);
    setTextStyle(1, 0, 8);
    setTextColours(7, 0);
    drawString(-8, 0, font.label);
    if (font.height == 0) selectSmallFont(0);
    else setTextStyle(1, 0, static_cast<int16_t>(font.height));
    setTextColours(15, 0);
    for (int row = 0; row < 128 / PerRow; ++row) {
        std::string codes;
        for (int i = 0; i < PerRow; ++i) codes += static_cast<char>(128 + row * PerRow + i);
        drawString(0, static_cast<int16_t>(10 + row * pitch), codes.c_str());
    }
    int rows = 10 + 4 * pitch + 4;
    const uint8_t* pixels = platform::framebuffer();
    return {pixels, pixels + rows * 320};
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: letters-sheet OUT.png\n");
        return 2;
    }
    headless::start(false, 0);
    std::vector<uint8_t> table(FontTableBytes, 0);
    fontTable = table.data();
    loadFontFile();
    initGraphics();
    const Font fonts[] = {{"small font (SMALL.FNT, LETTERS.FNT)", 0}, {"built-in 8 rows", 8},
                          {"built-in 14 rows", 14}, {"built-in 16 rows", 16}};
    std::vector<uint8_t> whole;
    for (const Font& font : fonts) {
        std::vector<uint8_t> part = band(font);
        whole.insert(whole.end(), part.begin(), part.end());
    }
    int rows = static_cast<int>(whole.size() / 320);
    std::vector<uint8_t> big(static_cast<size_t>(Width * Scale * rows * Scale));
    for (int y = 0; y < rows * Scale; ++y)
        for (int x = 0; x < Width * Scale; ++x)
            big[static_cast<size_t>(y * Width * Scale + x)] = whole[static_cast<size_t>(y / Scale * 320 + x / Scale)];
    uint8_t palette[768] = {};
    for (int c = 0; c < 3; ++c) palette[c] = 24, palette[7 * 3 + c] = 150, palette[15 * 3 + c] = 255;
    if (!writePalettePng(argv[1], Width * Scale, rows * Scale, big.data(), palette)) {
        std::fprintf(stderr, "letters-sheet: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
