// The control-mode screen as the player sees it: the panel and its ramped
// colours, the sparkles, F1 and F2 with and without a mouse driver, and the
// release of a held key.
#include "support/screens_checks.h"

namespace {

TEST(ControlModeScreen, PanelTextsAndFinalColours) {
    std::string dir = quizDirectory("control_panel");
    // Tick 19: the ramp is done and the first sparkle has played and gone.
    RunResult run = replayQuiz(dir, "wait 19\nsnap panel.png\nkey F1\nwait 10\n");
    EXPECT_EQ(run.status, 3) << run.err;
    Snap s = snapOf(dir, "panel.png");

    EXPECT_EQ(dacOf(s, 90), (std::vector<int>{37, 37, 37}));
    EXPECT_EQ(dacOf(s, 91), (std::vector<int>{0, 0, 43}));
    EXPECT_EQ(dacOf(s, 92), (std::vector<int>{0, 34, 0}));
    EXPECT_EQ(dacOf(s, 93), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(dacOf(s, 94), (std::vector<int>{14, 14, 14}));

    EXPECT_TRUE(onlyColours(s, {0, 0, 319, 29}, {0})); // the maker line is black on black
    EXPECT_TRUE(onlyColours(s, {0, 127, 319, 199}, {0}));
    EXPECT_TRUE(onlyColours(s, {80, 30, 240, 39}, {90}));
    EXPECT_TRUE(onlyColours(s, {80, 114, 240, 120}, {90}));
    EXPECT_TRUE(onlyColours(s, {241, 36, 246, 126}, {94}));
    EXPECT_TRUE(onlyColours(s, {86, 121, 246, 126}, {94}));
    EXPECT_TRUE(onlyColours(s, {241, 30, 246, 35}, {0}));
    EXPECT_TRUE(onlyColours(s, {80, 121, 85, 126}, {0}));
    EXPECT_TRUE(onlyColours(s, {96, 88, 220, 88}, {91}));
    EXPECT_EQ(s.at(95, 88), 90);
    EXPECT_EQ(s.at(221, 88), 90);

    // Heading, notices and choices stand in their own registers from x + 8 on.
    struct Line {
        int colour;
        Box search;
        int first, last; // the cells' columns
    } lines[] = {
        {91, {80, 80, 240, 87}, 98, 240},   {92, {80, 60, 240, 67}, 90, 240},   {92, {80, 70, 240, 77}, 133, 240},
        {93, {124, 96, 240, 103}, 126, 240}, {93, {124, 106, 240, 113}, 126, 240}, {93, {80, 96, 125, 103}, 108, 123},
        {93, {80, 106, 125, 113}, 108, 123},
    };
    for (const Line& line : lines) {
        std::vector<int> columns = columnsWith(s, line.colour, line.search);
        ASSERT_FALSE(columns.empty()) << line.search.y1;
        EXPECT_GE(columns.front(), line.first) << line.search.y1;
        EXPECT_LE(columns.back(), line.last) << line.search.y1;
    }
    // The logo's title shows at full colour inside the panel from the start.
    for (int colour : {1, 4, 7, 9}) EXPECT_TRUE(hasColour(s, colour, {80, 40, 240, 57})) << colour;
}

struct StarPixel {
    int x, y, colour;
};

// A size-6 star XORs 15 into black (15), the panel (90 to 85) and its shadow
// (94 to 81); its centre, on all four lines, never changes.
const StarPixel TopLeftStar[] = {{73, 29, 15}, {85, 29, 15}, {79, 23, 15}, {79, 35, 15}, {82, 32, 85}, {79, 29, 0}};
const StarPixel BottomRightStar[] = {{235, 121, 81}, {247, 121, 15}, {241, 115, 81}, {241, 127, 15},
                                     {244, 124, 81}, {241, 121, 94}};

void expectStar(const Snap& s, const StarPixel (&star)[6], bool shown, const char* when) {
    for (const StarPixel& p : star) {
        if (shown) {
            EXPECT_EQ(s.at(p.x, p.y), p.colour) << when << " " << p.x << "," << p.y;
        } else {
            EXPECT_EQ(s.at(p.x, p.y), (p.colour == 15 ? 0 : p.colour == 85 ? 90 : p.colour == 81 ? 94 : p.colour))
                << when << " " << p.x << "," << p.y;
        }
    }
}

// The generator is unseeded here, so every start sparkles alike: top left at
// ticks 6, 19, 82 and 145, and first at the bottom right at tick 215.
TEST(ControlModeScreen, SparklesFollowTheUnseededGenerator) {
    std::string dir = quizDirectory("sparkles");
    RunResult run = replayQuiz(dir, "wait 13\nsnap a.png\nwait 13\nsnap b.png\nwait 188\nsnap c.png\n"
                                    "wait 8\nsnap d.png\nkey F1\nwait 20\n");
    EXPECT_EQ(run.status, 3) << run.err;
    struct Moment {
        const char* snap;
        bool topLeft, bottomRight;
    } moments[] = {{"a.png", true, false}, {"b.png", true, false}, {"c.png", false, false}, {"d.png", false, true}};
    for (const Moment& m : moments) {
        Snap s = snapOf(dir, m.snap);
        expectStar(s, TopLeftStar, m.topLeft, m.snap);
        expectStar(s, BottomRightStar, m.bottomRight, m.snap);
    }
}

// Button 21's divider shows whether the mouse was chosen; row 185 holds no label.
int dividerPixels(const Snap& s) { return s.at(262, 185) * 256 + s.at(263, 185); }
constexpr int NoDivider = 13 * 256 + 13, Divider = 8 * 256 + 14;

TEST(ControlModeScreen, F2WithoutAMouseDriverWarnsAndKeepsWaiting) {
    std::string dir = quizDirectory("no_mouse");
    RunResult run = replayQuiz(dir, "key F2\nwait 40\nsnap warned.png\nkey F2\nwait 30\nsnap again.png\nkey F1\n"
                                    "wait 60\nsnap board.png\n",
                               {"--no-mouse"});
    EXPECT_EQ(run.status, 3) << run.err;
    Snap warned = snapOf(dir, "warned.png");
    std::vector<int> red = columnsWith(warned, 1, {0, 160, 319, 167});
    ASSERT_FALSE(red.empty());
    EXPECT_GE(red.front(), 39);
    EXPECT_TRUE(onlyColours(warned, {0, 150, 319, 159}, {0}));
    EXPECT_TRUE(onlyColours(warned, {0, 168, 319, 199}, {0}));
    EXPECT_EQ(warned.at(160, 115), 90); // still the control-mode screen
    EXPECT_EQ(snapOf(dir, "again.png").pixels, warned.pixels); // drawn again at the same place

    Snap board = snapOf(dir, "board.png");
    EXPECT_EQ(board.at(0, 199), 13);
    EXPECT_EQ(dividerPixels(board), NoDivider);
}

TEST(ControlModeScreen, F2WithAMouseDriverChoosesTheMouse) {
    std::string dir = quizDirectory("mouse");
    RunResult run = replayQuiz(dir, "key F2\nwait 60\nsnap board.png\n");
    EXPECT_EQ(run.status, 3) << run.err;
    Snap board = snapOf(dir, "board.png");
    EXPECT_TRUE(onlyColours(board, {0, 150, 319, 167}, {13, 14, 8})); // no warning on the board
    EXPECT_EQ(dividerPixels(board), Divider);
}

TEST(ControlModeScreen, HeldKeyIsChosenOnlyWhenReleased) {
    std::string dir = quizDirectory("held");
    RunResult run = replayQuiz(dir, "press F1\nwait 40\nsnap held.png\nrelease F1\nwait 3\nsnap released.png\n");
    EXPECT_EQ(run.status, 3) << run.err;
    Snap held = snapOf(dir, "held.png");
    EXPECT_EQ(held.at(160, 115), 90);
    EXPECT_EQ(held.at(0, 199), 0);
    Snap released = snapOf(dir, "released.png");
    EXPECT_EQ(released.at(0, 199), 13);
    EXPECT_EQ(dividerPixels(released), NoDivider);
}

} // namespace
