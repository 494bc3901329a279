// The font loader on any SMALL.FNT, then every character code drawn in it at
// the screen's edges: codes 32 to 127 hold the file's glyphs, codes 0 to 31
// and whatever the file does not reach stay blank (codes 128 to 255 are
// LETTERS.FNT's, when one is found), and no code reads beyond the table.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "data/font_file.h"
#include "fuzz_support.h"
#include "gfx/text.h"
#include "gfx/video.h"
#include "shared/game_state.h"

namespace {

constexpr size_t FirstGlyphByte = 32 * 8;

void drawEveryCode(int16_t x, int16_t y) {
    char text[256];
    for (int code = 1; code < 256; ++code) text[code - 1] = static_cast<char>(code);
    text[255] = '\0';
    drawString(x, y, text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InWorkDirectory here;
    freshBuffers();
    writeFuzzFile(FontFileName, data, size);
    loadFontFile();
    size_t present = std::min<size_t>(size, FontFileBytes);
    if (!allZero(fontTable, FirstGlyphByte) || std::memcmp(fontTable + FirstGlyphByte, data, present) != 0 ||
        !allZero(fontTable + FirstGlyphByte + present, FirstLetterCode * GlyphBytes - FirstGlyphByte - present))
        std::abort();

    initGraphics();
    const int16_t edges[][2] = {{-8, -4}, {100, 96}, {311, 195}, {-2048, 199}};
    for (int16_t opaque = 0; opaque <= 1; ++opaque) {
        selectSmallFont(opaque);
        for (const auto& at : edges) drawEveryCode(at[0], at[1]);
    }
    return 0;
}
