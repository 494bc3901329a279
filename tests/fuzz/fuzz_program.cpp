// The program started on fuzzed data files, in-process on the headless
// machine: the three loaders, the answer table, the graphics mode, then
// every screen that shows what the files hold (the title screen, the title
// panel, the answer names, each slide in a turn with its info panel and its
// result, and the score screen). The screens that only wait for the player
// are skipped: they show nothing from the files.
//
// The input is not a slide file itself: it is decoded into the title, the 20
// names, the pictures, the info file and SMALL.FNT, with their lengths, so
// that the fuzzer's mutations land in the fields the screens draw.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>
#include <vector>

#include "backends/headless/headless.h"
#include "data/font_file.h"
#include "data/info_file.h"
#include "data/quiz_format.h"
#include "data/slide_file.h"
#include "fuzz_support.h"
#include "game/answer_judge.h"
#include "game/answer_panels.h"
#include "game/score_screen.h"
#include "game/slide_choice.h"
#include "gfx/video.h"
#include "screens/answer_names.h"
#include "screens/board.h"
#include "screens/control_mode.h"
#include "screens/info_panel.h"
#include "screens/kit.h"
#include "screens/mouse_picker.h"
#include "screens/title_screen.h"
#include "shared/game_state.h"

namespace {

constexpr size_t SlideFileBytes = SlideHeaderBytes + SlideSetBytes;

enum Flags : uint8_t { TruncateSlides = 1, NoInfoFile = 2, Mouse = 4, TruncateInfo = 8, TruncateFont = 16 };

std::vector<uint8_t> fieldBytes(FuzzedDataProvider& in, size_t bytes) {
    std::vector<uint8_t> field = in.ConsumeBytes<uint8_t>(bytes);
    field.resize(bytes);
    return field;
}

// A slide file with the magic, the fuzzed title and names, and each slide's
// palette and picture filled with one fuzzed byte.
std::vector<uint8_t> slideFile(FuzzedDataProvider& in, uint8_t flags) {
    std::vector<uint8_t> file(SlideFileBytes, 0);
    std::memcpy(file.data(), "LOAR", MagicBytes);
    std::vector<uint8_t> title = fieldBytes(in, TitleBytes);
    std::copy(title.begin(), title.end(), file.begin() + MagicBytes);
    for (uint32_t i = 0; i < SlideCount; ++i) {
        uint8_t* record = file.data() + SlideHeaderBytes + i * SlideRecordBytes;
        std::memset(record, in.ConsumeIntegral<uint8_t>(), SlideNameOffset);
        std::vector<uint8_t> name = fieldBytes(in, NameBytes);
        std::copy(name.begin(), name.end(), record + SlideNameOffset);
    }
    if (flags & TruncateSlides) file.resize(in.ConsumeIntegralInRange<size_t>(MagicBytes, SlideFileBytes));
    return file;
}

std::vector<uint8_t> cutFile(FuzzedDataProvider& in, size_t bytes, bool truncate) {
    std::vector<uint8_t> file = fieldBytes(in, bytes);
    if (truncate) file.resize(in.ConsumeIntegralInRange<size_t>(0, bytes));
    return file;
}

void writeFiles(FuzzedDataProvider& in, uint8_t flags) {
    std::vector<uint8_t> slides = slideFile(in, flags);
    writeFuzzFile("FUZZ.LUM", slides.data(), slides.size());
    std::vector<uint8_t> font = cutFile(in, FontFileBytes, flags & TruncateFont);
    writeFuzzFile(FontFileName, font.data(), font.size());
    if (flags & NoInfoFile) {
        removeFuzzFile("FUZZ.LUM.INF");
    } else {
        std::vector<uint8_t> info = cutFile(in, InfoSetBytes, flags & TruncateInfo);
        writeFuzzFile("FUZZ.LUM.INF", info.data(), info.size());
    }
}

// Start-up as far as the answer names, with the title shown as the menu shows it.
void startUp(uint8_t flags) {
    freshBuffers();
    loadFontFile();
    loadSlideFile("FUZZ.LUM");
    loadInfoFile("FUZZ.LUM");
    buildAnswerTable();
    initGraphics();
    controlMode = (flags & Mouse) ? MouseControl : KeyboardControl;
    if (controlMode == MouseControl) initMouseArea();
    drawBoard();
    showTitleScreen();
    drawTitlePanel();
    showAnswerNames();
}

// Every slide once in a turn of its own: the picture, its info and the result.
void playTurns(FuzzedDataProvider& in) {
    inGame = 1;
    score = 0;
    for (turnIndex = 0; turnIndex < static_cast<int16_t>(SlideCount); ++turnIndex) {
        showRandomSlide();
        currentSlide = turnIndex; // the info panel of every slide, whichever was drawn
        showInfoPanel();
        int16_t answer = in.ConsumeIntegralInRange<int16_t>(0, SlideCount - 1);
        std::memcpy(chosenName, answerTable + answer * NameBytes, NameBytes);
        if (sameAnswerName(chosenName, correctName)) showCorrectAnswer();
        else showWrongAnswer();
    }
    inGame = 0;
    showScore();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InWorkDirectory here;
    FuzzedDataProvider in(data, size);
    uint8_t flags = in.ConsumeIntegral<uint8_t>();
    headless::start((flags & Mouse) != 0, in.ConsumeIntegral<uint32_t>());
    writeFiles(in, flags);
    lastSlide = 0;
    startUp(flags);
    playTurns(in);
    return 0;
}
