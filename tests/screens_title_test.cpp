// The opening after the control-mode screen: the board, the wipe, the title
// screen with its fading logo and labels, and the main menu's side panel.
// With F1 typed at once the board is drawn at tick 18, the wipe ends at 71,
// the logo has faded in by 92 and the menu begins at 122.
#include "support/screens_checks.h"

namespace {

struct Opening {
    std::string dir;
    RunResult run;
};

Opening runOpening(const std::string& name, const std::string& modeKey, const std::string& script,
                   const SlideFixture& fixture = {}) {
    Opening o{quizDirectory(name, fixture), {}};
    o.run = replayQuiz(o.dir, "key " + modeKey + "\n" + script);
    EXPECT_EQ(o.run.status, 3) << o.run.err;
    return o;
}

// Under the mouse, button 21's divider crosses its top and bottom edges.
void expectRaisedButton(const Snap& s, int x, int y, bool divided) {
    auto edge = [&](int px, int py, int colour, const char* which) {
        if (divided && (px == 262 || px == 263)) return;
        EXPECT_EQ(s.at(px, py), colour) << x << "," << y << " " << which << " at " << px;
    };
    for (int i = 0; i < 102; ++i) edge(x + i, y, 14, "top");
    for (int i = 0; i <= 10; ++i) edge(x, y + i, 14, "left");
    for (int i = 1; i <= 102; ++i) edge(x + i, y + 10, 8, "bottom");
    for (int i = 0; i <= 10; ++i) edge(x + 102, y + i, 8, "right");
    EXPECT_EQ(s.at(x + 95, y + 5), 13);
    EXPECT_EQ(s.at(x + 2, y + 2), 13);
}

TEST(Board, TwentyOneBevelsAndTheMouseDivider) {
    for (const char* key : {"F1", "F2"}) {
        bool mouse = std::string(key) == "F2";
        Opening o = runOpening(std::string("board_") + key, key, "wait 100\nsnap board.png\n");
        Snap s = snapOf(o.dir, "board.png");
        for (int row = 0; row < 7; ++row)
            for (int column = 0; column < 3; ++column)
                expectRaisedButton(s, 5 + 103 * column, 118 + 11 * row, mouse && row == 6 && column == 2);
        if (mouse) {
            for (int y = 184; y <= 194; ++y) {
                EXPECT_EQ(s.at(262, y), 8) << y;
                EXPECT_EQ(s.at(263, y), 14) << y;
            }
        } else {
            EXPECT_EQ(s.at(262, 185), 13); // one undivided face; the rows below hold "Start"
            EXPECT_EQ(s.at(263, 185), 13);
        }
        EXPECT_TRUE(onlyColours(s, {0, 116, 319, 117}, {13}));
        EXPECT_TRUE(onlyColours(s, {0, 196, 319, 199}, {13}));
        EXPECT_TRUE(onlyColours(s, {2, 1, 317, 4}, {8, 7})); // the roller bar and its light right end
        EXPECT_EQ(s.at(100, 3), 8);
        EXPECT_EQ(s.at(318, 3), 7);
    }
}

TEST(OpeningWipe, PanelRollsDownWithItsShadow) {
    Opening o = runOpening("wipe", "F1", "wait 40\nsnap rolling.png\nwait 32\nsnap done.png\n");
    // 22 ticks into the wipe rows 6..48 are white, the shadow below them black.
    Snap rolling = snapOf(o.dir, "rolling.png");
    EXPECT_TRUE(onlyColours(rolling, {5, 5, 310, 48}, {15}));
    EXPECT_TRUE(onlyColours(rolling, {8, 49, 314, 51}, {0}));
    EXPECT_TRUE(onlyColours(rolling, {311, 6, 314, 48}, {0}));
    EXPECT_TRUE(onlyColours(rolling, {0, 52, 319, 116}, {13}));

    // Done: white over rows 5..111, a shadow 4 wide on the right and 3 deep below.
    Snap done = snapOf(o.dir, "done.png");
    EXPECT_TRUE(onlyColours(done, {5, 5, 43, 111}, {15}));
    EXPECT_TRUE(onlyColours(done, {272, 5, 310, 111}, {15}));
    EXPECT_TRUE(onlyColours(done, {5, 102, 310, 111}, {15}));
    EXPECT_TRUE(onlyColours(done, {311, 6, 314, 114}, {0}));
    EXPECT_TRUE(onlyColours(done, {8, 112, 314, 114}, {0}));
    EXPECT_TRUE(onlyColours(done, {0, 6, 4, 116}, {13}));
    EXPECT_TRUE(onlyColours(done, {5, 112, 7, 116}, {13}));
    EXPECT_TRUE(onlyColours(done, {315, 6, 319, 116}, {13}));
    EXPECT_TRUE(onlyColours(done, {8, 115, 314, 116}, {13}));
}

TEST(TitleScreen, TextsTitleAndLogoFade) {
    Opening o = runOpening("title", "F1", "wait 82\nsnap fading.png\nwait 18\nsnap title.png\n");
    Snap fading = snapOf(o.dir, "fading.png");
    for (int r : {1, 4, 9}) EXPECT_EQ(fading.dac(r, r == 1 ? 0 : r == 4 ? 1 : 2), 27) << r;
    Snap s = snapOf(o.dir, "title.png");
    EXPECT_EQ(dacOf(s, 1), (std::vector<int>{60, 0, 0}));
    EXPECT_EQ(dacOf(s, 4), (std::vector<int>{0, 60, 0}));
    EXPECT_EQ(dacOf(s, 9), (std::vector<int>{0, 0, 60}));

    EXPECT_TRUE(onlyColours(s, {45, 10, 270, 10}, {14}));
    for (int y = 9; y <= 101; ++y) {
        EXPECT_EQ(s.at(44, y), 8) << y;
        EXPECT_EQ(s.at(271, y), 8) << y;
    }
    // "Test Quiz", centred on 152 + 8: opaque blue on grey cells 124..195.
    EXPECT_TRUE(onlyColours(s, {124, 80, 195, 93}, {7, 9}));
    EXPECT_TRUE(hasColour(s, 9, {124, 80, 195, 93}));
    EXPECT_TRUE(onlyColours(s, {100, 80, 123, 93}, {14}));
    EXPECT_TRUE(onlyColours(s, {196, 80, 220, 93}, {14}));
    // The version line's 19 cells, centred the same way: 84..235.
    std::vector<int> version = columnsWith(s, 0, {45, 11, 270, 18});
    ASSERT_FALSE(version.empty());
    EXPECT_GE(version.front(), 84);
    EXPECT_LE(version.back(), 235);
    EXPECT_TRUE(hasColour(s, 0, {131, 28, 200, 35}));  // "presents"
    EXPECT_TRUE(hasColour(s, 0, {87, 70, 250, 77}));   // "Slides loaded contain :-"
    for (int colour : {1, 4, 7, 9}) EXPECT_TRUE(hasColour(s, colour, {80, 40, 240, 57})) << colour;
}

TEST(TitleScreen, TitleFillingItsWholeFieldIsCutAtTheFieldsEnd) {
    SlideFixture fixture;
    fixture.title = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234"; // 30 bytes, no terminator in the field
    Opening o = runOpening("long_title", "F1", "wait 100\nsnap title.png\nwait 60\nsnap menu.png\n", fixture);
    Snap s = snapOf(o.dir, "title.png");
    EXPECT_TRUE(onlyColours(s, {40, 80, 279, 93}, {7, 9}));
    EXPECT_TRUE(onlyColours(s, {39, 80, 39, 93}, {15}));
    EXPECT_TRUE(onlyColours(s, {280, 80, 280, 93}, {15}));
    // Centred on the small title box it starts off the screen's left edge and is cut there.
    Snap menu = snapOf(o.dir, "menu.png");
    EXPECT_TRUE(onlyColours(menu, {0, 82, 208, 89}, {7, 9}));
    EXPECT_TRUE(onlyColours(menu, {209, 82, 209, 89}, {15}));
}

TEST(TitleScreen, MenuLabelsPerControlMode) {
    for (const char* key : {"F1", "F2"}) {
        bool mouse = std::string(key) == "F2";
        Opening o = runOpening(std::string("labels_") + key, key, "wait 100\nsnap title.png\n");
        Snap s = snapOf(o.dir, "title.png");
        const Box controls = {7, 186, 106, 193}, instructions = {110, 186, 209, 193};
        const Box info = {212, 186, 261, 193}, start = {263, 186, 312, 193};
        EXPECT_GE(columnsWith(s, 8, controls).front(), 32) << key;
        EXPECT_GE(columnsWith(s, 8, instructions).front(), 119) << key;
        std::vector<int> left = columnsWith(s, 8, info), right = columnsWith(s, 8, start);
        if (mouse) {
            ASSERT_FALSE(left.empty());
            EXPECT_GE(left.front(), 224); // "Info" from 217, its I a pixel left of the pen
            ASSERT_FALSE(right.empty());
            EXPECT_GE(right.front(), 271); // "Start" from 263
        } else {
            ASSERT_FALSE(left.empty()); // "Start" from 240 begins left of the split
            EXPECT_GE(left.front(), 248);
        }
    }
}

TEST(MainMenu, FirstPassShowsTheControlsText) {
    Opening o = runOpening("menu", "F1", "wait 130\nsnap fading.png\nwait 30\nsnap menu.png\n");
    Snap fading = snapOf(o.dir, "fading.png");
    EXPECT_EQ(dacOf(fading, 90), (std::vector<int>{46, 46, 46}));
    EXPECT_EQ(dacOf(fading, 91), (std::vector<int>{46, 46, 60}));

    Snap s = snapOf(o.dir, "menu.png");
    EXPECT_EQ(dacOf(s, 90), (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(dacOf(s, 91), (std::vector<int>{2, 2, 60}));
    // The title panel: a small title box on the left, the side panel white.
    EXPECT_TRUE(onlyColours(s, {171, 5, 310, 110}, {15, 90, 91}));
    EXPECT_TRUE(onlyColours(s, {7, 9, 170, 9}, {0}));
    EXPECT_TRUE(onlyColours(s, {5, 5, 310, 8}, {15, 0, 91}));
    // The heading's C cell starts at column 210, above its underline.
    std::vector<int> heading = columnsWith(s, 91, {171, 10, 310, 19});
    ASSERT_FALSE(heading.empty());
    EXPECT_GE(heading.front(), 210);
    EXPECT_LE(heading.front(), 217);
    EXPECT_GE(columnsWith(s, 91, {171, 27, 310, 34}).front(), 222); // "Keyboard" centred on 234
    EXPECT_GE(columnsWith(s, 90, {171, 37, 245, 44}).front(), 183); // "F1"
    EXPECT_GE(columnsWith(s, 90, {246, 37, 310, 44}).front(), 254); // "for Info"
    std::vector<int> version = columnsWith(s, 0, {8, 68, 169, 75});
    ASSERT_FALSE(version.empty());
    EXPECT_GE(version.front(), 31);
}

} // namespace

namespace {

bool sameUpperPanel(const Snap& a, const Snap& b) {
    for (int y = 0; y <= 115; ++y)
        for (int x = 0; x < 320; ++x)
            if (a.at(x, y) != b.at(x, y)) return false;
    return a.dac(90, 0) == b.dac(90, 0) && a.dac(91, 0) == b.dac(91, 0) && a.dac(91, 2) == b.dac(91, 2);
}

// The keyboard pointer starts on Instructions (button 20).
TEST(MainMenu, SwitchingTextsAndAskingForTheOneShown) {
    Opening o = runOpening("menu_switch", "F1",
                           "wait 160\nsnap controls.png\n"
                           "key RETURN\nwait 60\nsnap instructions.png\n"
                           "key RETURN\nwait 10\nsnap instructions_again.png\n"
                           "key LEFT\nkey RETURN\nwait 60\nsnap controls_back.png\n"
                           "key RETURN\nwait 10\nsnap controls_again.png\n"
                           "key RIGHT\nkey RIGHT\nkey RETURN\nwait 10\nsnap started.png\n");
    Snap controls = snapOf(o.dir, "controls.png");
    Snap instructions = snapOf(o.dir, "instructions.png");
    EXPECT_FALSE(sameUpperPanel(controls, instructions));
    EXPECT_EQ(dacOf(instructions, 90), (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(dacOf(instructions, 91), (std::vector<int>{2, 2, 60}));
    // The Instructions heading's I cell starts at column 199.
    std::vector<int> heading = columnsWith(instructions, 91, {171, 10, 310, 19});
    ASSERT_FALSE(heading.empty());
    EXPECT_GE(heading.front(), 199);
    EXPECT_LE(heading.front(), 206);
    EXPECT_TRUE(onlyColours(instructions, {171, 5, 310, 110}, {15, 90, 91}));

    EXPECT_TRUE(sameUpperPanel(snapOf(o.dir, "instructions_again.png"), instructions));
    Snap back = snapOf(o.dir, "controls_back.png");
    EXPECT_TRUE(sameUpperPanel(back, controls));
    EXPECT_TRUE(sameUpperPanel(snapOf(o.dir, "controls_again.png"), back));

    // Start leaves the menu: the answer names replace the Controls label.
    Snap started = snapOf(o.dir, "started.png");
    EXPECT_FALSE(hasColour(started, 8, {7, 185, 106, 193}));
}

TEST(MainMenu, MouseInfoChangesNothingAndInstructionsSwitch) {
    Opening o = runOpening("menu_mouse", "F2",
                           "wait 160\nsnap controls.png\n"
                           "mouse 440 189\nwait 2\nclick\nwait 10\nsnap info.png\n"
                           "mouse 300 189\nwait 2\nclick\nwait 60\nsnap instructions.png\n");
    Snap controls = snapOf(o.dir, "controls.png");
    EXPECT_TRUE(sameUpperPanel(snapOf(o.dir, "info.png"), controls));
    Snap instructions = snapOf(o.dir, "instructions.png");
    EXPECT_FALSE(sameUpperPanel(instructions, controls));
    EXPECT_EQ(dacOf(instructions, 91), (std::vector<int>{2, 2, 60}));
}

} // namespace

namespace {

// How a player clicks after moving the mouse: a click in the same tick as the
// move or in the next, or the button held down for a while.
struct ClickStyle {
    const char* name;
    int after; // ticks from the move to the press
    bool held; // "button down", then "button up" three ticks later; else "click"
};
const ClickStyle ClickStyles[] = {
    {"click with the move", 0, false},
    {"click a tick later", 1, false},
    {"held from the move", 0, true},
    {"held from a tick later", 1, true},
};

std::string clickLines(const ClickStyle& style) {
    std::string lines = style.after ? "wait 1\n" : "";
    return lines + (style.held ? "button down\nwait 3\nbutton up\n" : "click\n");
}

// Quick moves between Controls and Instructions: each click must switch the
// text, whatever the poll at which the move and the press come in. A poll
// loop of three polls against 64 a tick gives three phases: the waits before
// each move run through them.
TEST(MainMenu, AClickWithAQuickMoveLandsWhereTheArrowWent) {
    std::string script = "wait 160\nsnap controls.png\n";
    int n = 0;
    for (const ClickStyle& style : ClickStyles) {
        for (int phase = 0; phase < 3; ++phase, ++n) {
            bool toInstructions = n % 2 == 0;
            script += "wait " + std::to_string(phase + 1) + "\n";
            script += toInstructions ? "mouse 318 189\n" : "mouse 112 189\n";
            script += clickLines(style) + "wait 60\nsnap s" + std::to_string(n) + ".png\n";
        }
    }
    Opening o = runOpening("menu_quick_clicks", "F2", script);
    Snap controls = snapOf(o.dir, "controls.png");
    n = 0;
    for (const ClickStyle& style : ClickStyles) {
        for (int phase = 0; phase < 3; ++phase, ++n) {
            bool toInstructions = n % 2 == 0;
            Snap s = snapOf(o.dir, "s" + std::to_string(n) + ".png");
            EXPECT_EQ(sameUpperPanel(s, controls), !toInstructions) << style.name << ", phase " << phase;
        }
    }
}

} // namespace
