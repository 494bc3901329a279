// A turn's screen work in-process: the slide choice and its display, the
// result panels' clean-up, and the info panel with and without an info file.
#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>

#include "backends/headless/headless.h"
#include "data/font_file.h"
#include "data/info_file.h"
#include "data/quiz_format.h"
#include "data/slide_file.h"
#include "game/answer_panels.h"
#include "game/buffers.h"
#include "game/slide_choice.h"
#include "gfx/text_style.h"
#include "gfx/video.h"
#include "platform/platform.h"
#include "screens/answer_names.h"
#include "screens/info_panel.h"
#include "screens/kit.h"
#include "screens/layout.h"
#include "screens/text_metrics.h"
#include "screens/text_placement.h"
#include "shared/game_state.h"
#include "support/slide_fixture.h"
#include "support/slide_rule.h"

namespace {

class GameTurn : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string dir = quizDirectory("game_turn");
        ASSERT_EQ(::chdir(dir.c_str()), 0);
        headless::start(true, 0);
        allocateBuffers();
        loadFontFile();
        loadSlideFile("QUIZ.LUM");
        loadInfoFile("QUIZ.LUM");
        buildAnswerTable();
        std::memcpy(savedInfo, infoSet, InfoSetBytes);
    }

    void SetUp() override {
        headless::start(true, 0);
        initGraphics();
        std::memcpy(infoSet, savedInfo, InfoSetBytes);
        noInfo = 0;
    }

    static const uint8_t* screen() { return platform::framebuffer(); }
    static std::vector<uint8_t> screenCopy() {
        return std::vector<uint8_t>(screen(), screen() + platform::FramebufferBytes);
    }

    static uint8_t savedInfo[InfoSetBytes];
};

uint8_t GameTurn::savedInfo[InfoSetBytes];

// Worked out by hand from the rule: seed with the low 16 bits of the clock
// seconds, draw modulo 20 until the draw differs from the last slide. Clock 0
// draws 0 then 346; clock 1 draws 346 then 130. The test's own model of the
// rule, used to plan whole games, must agree.
TEST_F(GameTurn, SlideChoiceGivesTheSlidesWorkedOutByHand) {
    struct Case {
        uint32_t clock;
        int16_t previous, slide;
    } cases[] = {
        {0, 0, 6},                  // the first draw, 0, is the last slide: the second counts
        {0, 6, 0},
        {1, 6, 10},                 // 346 % 20 is the last slide again: 130 % 20
        {17, 3, 7},                 // 5887
        {4242, 5, 15},              // 27235
        {65536 + 4242, 5, 15},      // only the low 16 bits seed
        {65535, 0, 14},             // 19674
        {0xFFFFFFFFu, 0, 14},
        {86399, 19, 11},            // the last second of a day: 16011
    };
    for (const Case& c : cases) {
        headless::start(true, c.clock);
        lastSlide = c.previous;
        showRandomSlide();
        EXPECT_EQ(currentSlide, c.slide) << "clock " << c.clock << " previous " << c.previous;
        EXPECT_EQ(lastSlide, c.slide);
        EXPECT_EQ(std::memcmp(correctName, answerTable + c.slide * 32, 32), 0);
        EXPECT_EQ(expectedSlide(c.clock, c.previous), c.slide) << "the tests' model, clock " << c.clock;
    }
}

TEST_F(GameTurn, FirstTurnOfTheRunNeverShowsSlideZero) {
    for (uint32_t clock = 0; clock < 3000; ++clock) {
        headless::start(true, clock);
        lastSlide = 0; // as at program start
        showRandomSlide();
        ASSERT_NE(currentSlide, 0) << clock;
    }
}

TEST_F(GameTurn, SlideImageAndPaletteGoStraightToTheDisplay) {
    headless::start(true, 777);
    initGraphics();
    uint8_t before[768];
    for (int e = 0; e < 16; ++e) platform::setDacRegister(static_cast<uint8_t>(e), static_cast<uint8_t>(63 - e), static_cast<uint8_t>(e), 7);
    std::memset(platform::framebuffer(), 0x55, platform::FramebufferBytes);
    platform::getDacRange(0, 256, before);
    lastSlide = 3;
    showRandomSlide();
    int s = currentSlide;

    uint8_t after[768];
    platform::getDacRange(0, 256, after);
    EXPECT_EQ(std::memcmp(before, after, 48), 0) << "registers 0 to 15 belong to the interface";
    for (int e = 16; e < 256; ++e) {
        uint8_t rgb[3];
        fixturePaletteEntry(s, e, rgb);
        ASSERT_EQ(std::memcmp(after + 3 * e, rgb, 3), 0) << "register " << e;
    }
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            bool inWindow = x >= 10 && x <= 169 && y >= 9 && y <= 108;
            uint8_t want = inWindow ? fixturePixel(s, x - 10, y - 9) : 0x55;
            ASSERT_EQ(screen()[y * 320 + x], want) << x << "," << y;
        }
    }
}

// The picture the info panel should give: each expected line in red, small
// font, centred on x = 234 at its own row.
std::vector<uint8_t> infoPicture(const std::vector<std::pair<int16_t, std::string>>& lines) {
    initGraphics();
    fillBox(15, 171, 5, 310, 110);
    setTextColours(1, 0);
    selectSmallFont(0);
    for (const auto& [y, text] : lines) drawSmallCentredText(234, y, text.c_str());
    return std::vector<uint8_t>(platform::framebuffer(), platform::framebuffer() + platform::FramebufferBytes);
}

int redPixels(const std::vector<uint8_t>& picture) {
    int count = 0;
    for (uint8_t p : picture) count += p == 1;
    return count;
}

std::vector<uint8_t> shownInfo() {
    initGraphics();
    fillBox(15, 171, 5, 310, 110);
    showInfoPanel();
    return std::vector<uint8_t>(platform::framebuffer(), platform::framebuffer() + platform::FramebufferBytes);
}

TEST_F(GameTurn, InfoPanelShowsTheCurrentSlidesSixLines) {
    currentSlide = 6;
    std::vector<std::pair<int16_t, std::string>> lines;
    for (int k = 0; k < 6; ++k) lines.push_back({static_cast<int16_t>(35 + 10 * k), "Slide 7 line " + std::to_string(k + 1)});
    std::vector<uint8_t> expected = infoPicture(lines);
    ASSERT_GT(redPixels(expected), 0);
    EXPECT_EQ(shownInfo(), expected);

    // Asked for again, it draws the same text over itself.
    initGraphics();
    fillBox(15, 171, 5, 310, 110);
    showInfoPanel();
    showInfoPanel();
    EXPECT_EQ(screenCopy(), expected);
}

TEST_F(GameTurn, InfoPanelEmptyAndFullLines) {
    currentSlide = 2;
    uint8_t* text = infoSet + 2 * 168;
    std::memset(text + 2 * 28, 0, 28);              // line 3 empty
    std::memset(text + 4 * 28, 'W', 28);            // line 5 fills its slot, no terminator
    std::vector<std::pair<int16_t, std::string>> lines = {
        {35, "Slide 3 line 1"}, {45, "Slide 3 line 2"}, {65, "Slide 3 line 4"},
        {75, std::string(28, 'W')}, {85, "Slide 3 line 6"},
    };
    EXPECT_EQ(shownInfo(), infoPicture(lines));
}

TEST_F(GameTurn, WithoutInfoFileOnlyTheNoticeShows) {
    noInfo = 1;
    for (int16_t slide : std::initializer_list<int16_t>{0, 11, 19}) {
        currentSlide = slide;
        std::vector<uint8_t> expected = infoPicture({{60, "Sorry No Info Available"}});
        ASSERT_GT(redPixels(expected), 0);
        EXPECT_EQ(shownInfo(), expected) << slide;
    }
}

TEST_F(GameTurn, NamesThatFillTheirFieldAreCutAtItsEnd) {
    std::vector<uint8_t> savedAnswers(answerTable, answerTable + AnswerTableBytes);
    std::memset(answerTable, 'M', AnswerTableBytes); // not one terminator in the table
    std::memset(correctName, 'M', NameBytes);
    const std::string full(32, 'M');

    initGraphics();
    showAnswerNames();
    std::vector<uint8_t> board = screenCopy();
    initGraphics();
    fillBox(13, 103, 186, 210, 194);
    setTextColours(9, 0);
    selectSmallFont(0);
    drawSmallText(103, 186, full.c_str()); // the 20th name, the table's last bytes
    // Right of where the 19th name (as long) ends, only the 20th shows.
    for (int y = 186; y < 194; ++y)
        for (int x = 8 + 32 * 6; x < 320; ++x) ASSERT_EQ(board[y * 320 + x] == 9, screen()[y * 320 + x] == 9) << x << "," << y;

    initGraphics();
    showWrongAnswer();
    std::vector<uint8_t> wrong = screenCopy();
    initGraphics();
    setTextColours(9, 0);
    selectSmallFont(0);
    drawSmallCentredText(234, 80, full.c_str());
    for (int y = 80; y < 88; ++y)
        for (int x = 0; x < 320; ++x) ASSERT_EQ(wrong[y * 320 + x] == 9, screen()[y * 320 + x] == 9) << x << "," << y;
    std::memcpy(answerTable, savedAnswers.data(), AnswerTableBytes);
}

// lumora-slides measures texts with the text metrics: they must cover the
// columns the screens really paint.
TEST_F(GameTurn, TextColumnsAreTheColumnsTheScreensPaint) {
    struct Case {
        const char* text;
        bool exact; // the last glyph's ink reaches the end of its advance less one
    };
    const Case cases[] = {{"Old wooden pier at golden hour", true}, {"MMMM", true}, {"llll", true},
                          {"Slide 7", false}, {"(x)", false}, {"  spaced  ", false}};
    auto inkColumns = [&](int top, int rows) {
        TextColumns found{320, -1};
        for (int y = top; y < top + rows; ++y)
            for (int x = 0; x < 320; ++x)
                if (screen()[y * 320 + x] != 0) found.left = std::min(found.left, x), found.right = std::max(found.right, x);
        return found;
    };
    for (const Case& c : cases) {
        for (int16_t x : {int16_t{0}, int16_t{103}}) {
            initGraphics();
            setTextColours(9, 0);
            selectSmallFont(0);
            drawSmallText(x, AnswerNameTop, c.text);
            TextColumns ink = inkColumns(AnswerNameTop, 8), measured = smallTextColumns(x, c.text);
            EXPECT_GE(ink.left, measured.left) << c.text;
            EXPECT_LE(ink.right, measured.right) << c.text;
            if (c.exact) {
                EXPECT_EQ(ink.left, measured.left) << c.text;
                EXPECT_EQ(ink.right, measured.right) << c.text;
            }
        }
        initGraphics();
        setTextColours(9, 0);
        selectSmallFont(0);
        drawSmallCentredText(SidePanelCentre, 80, c.text);
        TextColumns ink = inkColumns(80, 8), measured = smallTextColumns(smallCentredTextX(SidePanelCentre, c.text), c.text);
        EXPECT_GE(ink.left, measured.left) << c.text;
        EXPECT_LE(ink.right, measured.right) << c.text;

        // The title's cells are painted whole, background and all (those
        // that lie on the screen).
        if (std::strlen(c.text) > 20) continue;
        initGraphics();
        setTextStyle(1, 1, 14);
        setTextColours(9, 7);
        drawCentredText(TitlePanelTitleX, TitlePanelTitleY, c.text);
        ink = inkColumns(TitlePanelTitleY, 14), measured = stringColumns(centredTextX(TitlePanelTitleX, c.text), c.text);
        EXPECT_EQ(ink.left, measured.left) << c.text;
        EXPECT_EQ(ink.right, measured.right) << c.text;
    }
}

} // namespace
