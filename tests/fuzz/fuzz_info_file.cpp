// The info loader on any file, then every slide's info panel drawn from it:
// the loaded records are the file's bytes, the rest stays zero, and no line,
// terminated or not, is read or drawn outside its slot or the screen.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "data/font_file.h"
#include "data/info_file.h"
#include "data/quiz_format.h"
#include "fuzz_support.h"
#include "gfx/video.h"
#include "screens/info_panel.h"
#include "shared/game_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InWorkDirectory here;
    freshBuffers();
    writeFuzzFile("FUZZ.LUM.INF", data, size);
    loadInfoFile("FUZZ.LUM");
    size_t present = std::min<size_t>(size, InfoSetBytes);
    if (noInfo != 0 || std::memcmp(infoSet, data, present) != 0 || !allZero(infoSet + present, InfoSetBytes - present))
        std::abort();

    initGraphics();
    std::memset(fontTable, 0xFF, FontTableBytes); // solid glyphs: every cell writes all its pixels
    for (int16_t slide = 0; slide < static_cast<int16_t>(SlideCount); ++slide) {
        currentSlide = slide;
        showInfoPanel();
    }
    return 0;
}
