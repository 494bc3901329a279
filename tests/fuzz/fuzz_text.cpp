// The text operations with arbitrary strings, positions, styles, colours and
// active character sets, including tables of the program's own of any size:
// no glyph is read beyond its table and no pixel written beyond the screen.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/font_file.h"
#include "fuzz_support.h"
#include "gfx/text.h"
#include "gfx/text_style.h"
#include "gfx/video.h"
#include "platform/platform.h"
#include "screens/text_placement.h"
#include "shared/game_state.h"

namespace {

enum Operation : uint8_t {
    TextStyle, TextColours, SmallFont, OwnTable, BuiltinSet,
    String, Kerned, Small, Centred, SmallCentred, GlyphTransparent, GlyphOpaque, OperationCount
};

int16_t anyInt16(FuzzedDataProvider& in) { return in.ConsumeIntegral<int16_t>(); }

void drawText(Operation operation, int16_t x, int16_t y, const char* text) {
    switch (operation) {
    case String: drawString(x, y, text); break;
    case Kerned: drawKernedText(x, y, text); break;
    case Small: drawSmallText(x, y, text); break;
    case Centred: drawCentredText(x, y, text); break;
    default: drawSmallCentredText(x, y, text); break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InWorkDirectory here;
    FuzzedDataProvider in(data, size);
    initGraphics();
    std::memset(fontTable, 0xFF, FontTableBytes); // solid glyphs: every cell writes all its pixels
    std::vector<uint8_t> ownTable; // kept alive while it may be the active set

    for (int step = 0; step < 64 && in.remaining_bytes() > 0; ++step) {
        auto operation = static_cast<Operation>(in.ConsumeIntegralInRange<uint8_t>(0, OperationCount - 1));
        switch (operation) {
        case TextStyle: setTextStyle(anyInt16(in), anyInt16(in), anyInt16(in)); break;
        case TextColours: setTextColours(anyInt16(in), anyInt16(in)); break;
        case SmallFont: selectSmallFont(anyInt16(in)); break;
        case OwnTable:
            ownTable = in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange<size_t>(0, 4096));
            platform::setCharacterTable(ownTable.empty() ? nullptr : ownTable.data(),
                                        static_cast<uint32_t>(ownTable.size()));
            break;
        case BuiltinSet: platform::loadBuiltinCharacterSet(in.ConsumeIntegral<uint16_t>()); break;
        case GlyphTransparent:
            drawGlyphTransparent(in.ConsumeIntegral<uint8_t>(), anyInt16(in), anyInt16(in), anyInt16(in),
                                 anyInt16(in));
            break;
        case GlyphOpaque:
            drawGlyphOpaque(in.ConsumeIntegral<uint8_t>(), anyInt16(in), anyInt16(in), anyInt16(in), anyInt16(in),
                            anyInt16(in));
            break;
        default: {
            int16_t x = anyInt16(in), y = anyInt16(in);
            std::string text = in.ConsumeRandomLengthString(300);
            drawText(operation, x, y, text.c_str());
            break;
        }
        }
    }
    return 0;
}
