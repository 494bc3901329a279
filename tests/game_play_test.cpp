// Whole games through lumora-replay, by keyboard and by mouse. The test plays
// with a model of the program's slide rule: each turn is seeded from the
// calendar second at which it starts, so a script that starts every turn at a
// known tick, well clear of a second's edge, knows which slide will show and
// can answer it right or wrong on purpose.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "backends/headless/headless.h"
#include "data/code_page.h"
#include "gfx/graphics_state.h"
#include "gfx/line_clip.h"
#include "gfx/text_style.h"
#include "gfx/video.h"
#include "platform/platform.h"
#include "screens/kit.h"
#include "screens/text_placement.h"
#include "shared/game_state.h"
#include "support/arrow.h"
#include "support/replay.h"
#include "support/slide_fixture.h"
#include "support/slide_rule.h"
#include "support/snap.h"

namespace {

constexpr int64_t TickUnits = headless::UnitsPerTick;
constexpr int64_t SecondUnits = headless::UnitsPerSecond;
constexpr int64_t MenuReady = 500; // the opening is over and the menu waits for a pick

struct TurnRecord {
    int slide;
    std::string snap; // taken while the turn waits for its answer
};

// How a mouse choice follows its move: the press in the same tick or later,
// then a click (released a tick later) or the button held for three ticks.
struct MouseClick {
    int after = 1;
    bool held = false;
    int downFor() const { return held ? 3 : 1; }
};

// A replay script written in absolute ticks, and the model of the game it plays.
struct Session {
    uint32_t clock;
    bool mouse;
    std::string script = {};
    int64_t at = 0;
    int previous = 0;     // the model's last slide
    int col = 2, row = 6; // the keyboard arrow, on button 20 at the first pick
    bool downRight = true;
    std::vector<TurnRecord> turns = {};
    MouseClick click = {};

    void to(int64_t tick) {
        if (tick > at) script += "wait " + std::to_string(tick - at) + "\n";
        if (tick > at) at = tick;
    }
    void line(int64_t tick, const std::string& command) {
        to(tick);
        script += command + "\n";
    }
    // A turn started at `tick` is seeded with the second it falls in, even a
    // few polls later.
    static bool clearOfSecondEdge(int64_t tick) {
        int64_t units = tick * TickUnits;
        return units / SecondUnits == (units + TickUnits / 2) / SecondUnits;
    }
    static int64_t startable(int64_t tick) {
        while (!clearOfSecondEdge(tick)) ++tick;
        return tick;
    }
    int slideStartingAt(int64_t tick) {
        previous = expectedSlide(clock + static_cast<uint32_t>(tick * TickUnits / SecondUnits), previous);
        return previous;
    }

    // Keyboard: cursor keys from the arrow to `button`, all in the buffer at once,
    // wrapping round the board one way or the other.
    void keysTo(int64_t tick, int button) {
        int targetCol = (button - 1) % 3 + 1, targetRow = (button - 1) / 3;
        int rows = downRight ? (targetRow - row + 7) % 7 : (row - targetRow + 7) % 7;
        int cols = downRight ? (targetCol - col + 3) % 3 : (col - targetCol + 3) % 3;
        for (int i = 0; i < rows; ++i) line(tick, downRight ? "key DOWN" : "key UP");
        for (int i = 0; i < cols; ++i) line(tick, downRight ? "key RIGHT" : "key LEFT");
        col = targetCol;
        row = targetRow;
    }
    static std::string mouseAt(int button) {
        int c = (button - 1) % 3 + 1, r = (button - 1) / 3;
        int x = button == 21 ? 560 : 2 * (54 + 103 * (c - 1));
        return "mouse " + std::to_string(x) + " " + std::to_string(123 + 11 * r);
    }
    // Chooses `button` at or after `tick`; returns when the choice has been
    // taken (the key or mouse button let go).
    int64_t choose(int64_t tick, int button) {
        if (mouse) {
            line(tick, mouseAt(button == 22 ? 21 : button));
            int64_t down = tick + click.after;
            if (click.held) {
                line(down, "button down");
                line(down + 3, "button up");
            } else {
                line(down, "click");
            }
            return down + click.downFor();
        }
        keysTo(tick, button == 22 ? 21 : button);
        line(tick, "key RETURN");
        return tick;
    }
    // The earliest tick from `tick` on at which a choice lets the next turn
    // start `after` ticks later clear of a second's edge.
    int64_t chooseTimeFor(int64_t tick, int after) const {
        int64_t taken = mouse ? click.after + click.downFor() : 0;
        while (!clearOfSecondEdge(tick + taken + after)) ++tick;
        return tick;
    }
};

// Answers: the default fixture's names are all different, so slide s is only
// right on button s + 1, and button (s + 1) % 20 + 1 is wrong.
using AnswerFor = int (*)(int slide, bool right);
int ownButton(int slide, bool right) { return right ? slide + 1 : (slide + 1) % 20 + 1; }

// Pairs of slides named alike but for case: either button is right for both.
SlideFixture casePairs() {
    SlideFixture fixture;
    for (int i = 0; i < 20; ++i) fixture.names.push_back((i % 2 ? "hAWK " : "Hawk ") + std::to_string(i / 2));
    return fixture;
}
int partnerButton(int slide, bool right) { return right ? (slide ^ 1) + 1 : (slide + 2) % 20 + 1; }

// The code page's case pairs in three groups: slide 2k holds group k % 3 in
// capitals, slide 2k + 1 the same letters small (the dotted İ beside i, I
// beside the dotless ı), each pair of names told apart by its number.
const char* const CasePairGroups[3][2] = {
    {"ĂĄĆČĎŠŒĐŽĘĚĞĹĽŸŁŃŇŐŔŘ", "ăąćčďšœđžęěğĺľÿłńňőŕř"},
    {"ŚŞŤŮŰŹŻȘÀÁÂÃÄÅÆÇÈÉÊËÌ", "śşťůűźżșàáâãäåæçèéêëì"},
    {"ÍÎÏÐÑÒÓÔÕÖȚØÙÚÛÜÝÞİI", "íîïðñòóôõöțøùúûüýþiı"},
};
SlideFixture codePageCasePairs() {
    SlideFixture fixture;
    for (int i = 0; i < 20; ++i) {
        std::string letters, name = CasePairGroups[(i / 2) % 3][i % 2];
        size_t badAt = 0, badLength = 0;
        EXPECT_TRUE(utf8ToCodePage(name + " " + std::to_string(i / 2), letters, badAt, badLength)) << name;
        fixture.names.push_back(letters);
    }
    return fixture;
}

bool answeredRight(int turn, int rightAnswers) { return (turn * rightAnswers) % 20 < rightAnswers; }

// Hooks let a test do more in a turn: before its answer (returning the tick
// from which the answer may come) and during the pause after it.
struct TurnHooks {
    std::function<int64_t(Session&, int game, int turn, int64_t from)> beforeAnswer;
    std::function<void(Session&, int game, int turn, int64_t answered)> inPause;
};

// Plays one game whose first turn starts at `start`; returns the tick at which
// the score screen shows.
int64_t playGame(Session& s, int game, int64_t start, int rightAnswers, AnswerFor answer,
                 const TurnHooks& hooks = {}) {
    int64_t show = start;
    for (int turn = 0; turn < 20; ++turn) {
        int slide = s.slideStartingAt(show);
        std::string snap = "g" + std::to_string(game) + "t" + std::to_string(turn) + ".png";
        s.line(show + 1, "snap " + snap);
        s.turns.push_back({slide, snap});
        int64_t from = hooks.beforeAnswer ? hooks.beforeAnswer(s, game, turn, show + 2) : show + 2;
        bool right = answeredRight(turn, rightAnswers);
        int pause = right ? 10 : 30;
        int64_t answered = s.choose(s.chooseTimeFor(from, pause), answer(slide, right));
        if (hooks.inPause) hooks.inPause(s, game, turn, answered);
        show = answered + pause;
    }
    return show;
}

std::string scoreSnap(int game) { return "score" + std::to_string(game) + ".png"; }

// Pixels of `colour` in a box, as a picture of booleans.
std::vector<bool> maskOf(const uint8_t* pixels, int colour, int x1, int y1, int x2, int y2) {
    std::vector<bool> mask;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) mask.push_back(pixels[y * 320 + x] == colour);
    return mask;
}

// What the program's own text operations paint, drawn here on a fresh screen.
template <typename Draw> std::vector<uint8_t> drawnAlone(Draw draw) {
    headless::start(false, 0);
    initGraphics();
    fillBox(15, 0, 0, 319, 199);
    draw();
    return std::vector<uint8_t>(platform::framebuffer(), platform::framebuffer() + platform::FramebufferBytes);
}

// SMALL.FNT as the program holds it: codes 32 to 127 of a 128-glyph table.
const uint8_t* smallFont() {
    static uint8_t table[1024];
    std::vector<uint8_t> font = readFileBytes(buildPath("SMALL.FNT"));
    std::memcpy(table + 256, font.data(), std::min<size_t>(font.size(), 768));
    return table;
}

std::vector<uint8_t> infoPicture(int slide) {
    return drawnAlone([&] {
        setTextStyle(1, 0, 8);
        platform::setCharacterTable(smallFont(), 1024);
        setTextColours(1, 0);
        for (int k = 0; k < 6; ++k) {
            std::string text = "Slide " + std::to_string(slide + 1) + " line " + std::to_string(k + 1);
            drawSmallCentredText(234, static_cast<int16_t>(35 + 10 * k), text.c_str());
        }
    });
}

// The side panel's pixels of one colour agree with a picture drawn alone.
::testing::AssertionResult sidePanelShows(const Snap& snap, const std::vector<uint8_t>& picture, int colour, int y1,
                                          int y2) {
    std::vector<bool> want = maskOf(picture.data(), colour, 171, y1, 310, y2);
    if (std::find(want.begin(), want.end(), true) == want.end())
        return ::testing::AssertionFailure() << "the picture drawn alone is empty";
    if (maskOf(snap.pixels.data(), colour, 171, y1, 310, y2) != want)
        return ::testing::AssertionFailure() << "colour " << colour << " differs in rows " << y1 << ".." << y2;
    return ::testing::AssertionSuccess();
}

int slideInWindow(const Snap& snap) {
    for (int s = 0; s < 20; ++s)
        if (snap.at(10, 9) == fixturePixel(s, 0, 0)) return s;
    return -1;
}

// The window holds exactly slide s's picture and registers 16..255 its palette;
// registers 0..15 are as the interface left them.
::testing::AssertionResult showsSlide(const Snap& snap, int s, const Snap& interfacePalette) {
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 160; ++x)
            if (snap.at(10 + x, 9 + y) != fixturePixel(s, x, y))
                return ::testing::AssertionFailure() << "slide " << s << " differs at " << x << "," << y;
    for (int e = 16; e < 256; ++e) {
        uint8_t rgb[3];
        fixturePaletteEntry(s, e, rgb);
        for (int c = 0; c < 3; ++c)
            if (snap.dac(e, c) != rgb[c]) return ::testing::AssertionFailure() << "register " << e;
    }
    for (int e = 0; e < 16; ++e)
        for (int c = 0; c < 3; ++c)
            if (snap.dac(e, c) != interfacePalette.dac(e, c))
                return ::testing::AssertionFailure() << "interface register " << e << " changed";
    return ::testing::AssertionSuccess();
}

// Every recorded turn shows the model's slide; no slide follows itself and the
// first turn of the run is never slide 0.
void expectModelSlides(const std::string& dir, const Session& s, const Snap& interfacePalette) {
    int before = 0;
    for (const TurnRecord& turn : s.turns) {
        Snap snap = snapOf(dir, turn.snap);
        int shown = slideInWindow(snap);
        EXPECT_NE(shown, before) << turn.snap;
        EXPECT_EQ(shown, turn.slide) << turn.snap;
        EXPECT_TRUE(showsSlide(snap, turn.slide, interfacePalette)) << turn.snap;
        before = shown;
    }
}

const char* ratingFor(int score) {
    static const char* const ratings[] = {"POOR", "FAIR", "GOOD", "VERY GOOD", "EXCELLENT"};
    return ratings[score / 5];
}

// The built-in character set of `height` rows from its art in the source
// tree: '#' is ink, one glyph of 8 columns per code.
std::vector<std::string> glyphArt(int height, unsigned char code) {
    static std::map<int, std::map<int, std::vector<std::string>>> sets;
    std::map<int, std::vector<std::string>>& set = sets[height];
    if (set.empty()) {
        std::ifstream in(sourcePath("assets/fonts/builtin" + std::to_string(height) + ".txt"));
        int current = -1;
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("glyph ", 0) == 0) {
                current = std::stoi(line.substr(6));
            } else if (current >= 0 && !line.empty() && (line[0] == '.' || line[0] == '#')) {
                set[current].push_back(line);
            }
        }
    }
    return set[code];
}

// Whether (x, y) is ink of `text` centred on column 234 at row `top`: the
// cells of an n-character text start at 234 - 4n + 8, 8 columns each.
bool centredInk(const std::string& text, int height, int top, int x, int y) {
    int left = 234 - 4 * static_cast<int>(text.size()) + 8;
    if (x < left || y < top || y >= top + height) return false;
    size_t cell = static_cast<size_t>((x - left) / 8);
    if (cell >= text.size()) return false;
    std::vector<std::string> art = glyphArt(height, static_cast<unsigned char>(text[cell]));
    return static_cast<int>(art.size()) == height && art[y - top][(x - left) % 8] == '#';
}

// The side panel of a score screen, pixel by pixel: on white, the rating in
// colour 1 (14 rows at y 32), the score in colour 9 (8 rows at y 76) over a
// line from (231, 84) to (250, 84) and "20" (y 86).
void expectScoreScreen(const Snap& snap, int score) {
    std::string rating = ratingFor(score), number = std::to_string(score);
    int wrong = 0;
    for (int y = 21; y <= 110; ++y) {
        if (y >= 56 && y <= 63) continue; // "You scored"
        for (int x = 171; x <= 310; ++x) {
            int want = 15;
            if (centredInk(rating, 14, 32, x, y)) want = 1;
            if (centredInk(number, 8, 76, x, y) || centredInk("20", 8, 86, x, y) || (y == 84 && x >= 231 && x <= 250))
                want = 9;
            if (snap.at(x, y) != want && ++wrong <= 3) ADD_FAILURE() << "score " << score << " at " << x << "," << y;
        }
    }
    EXPECT_EQ(wrong, 0) << "score " << score;
}

// Bevel edge colours: raised buttons have a light top edge, sunken a dark one.
constexpr int Light = 14, Dark = 8;

// ---- Seven keyboard games in one run ---------------------------------------------

const int GameScores[] = {0, 4, 5, 14, 15, 19, 20};

class KeyboardGames : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new std::string(quizDirectory("keyboard_games"));
        session = new Session{4000, false};
        Session& s = *session;
        s.line(0, "key F1");
        int64_t start = Session::startable(MenuReady);
        s.line(start - 3, "snap menu.png");
        s.keysTo(start - 2, 21);
        s.line(start - 1, "snap menu-moved.png");
        s.line(start, "key RETURN");

        int game = 0;
        for (int score : GameScores) {
            s.downRight = game % 2 == 0;
            int64_t scoreShown = playGame(s, game, start, score, ownButton, {beforeAnswer, inPause});
            s.line(scoreShown + 1, "snap " + scoreSnap(game));
            int64_t from = scoreShown + 2;
            if (game == 0) {
                // F1 and RETURN on an answer button change nothing here.
                s.line(from, "key F1");
                s.line(from, "key RETURN");
                s.line(from + 2, "snap score0-after.png");
                from += 3;
            }
            if (game == 1) {
                // Held RETURN on Start keeps it sunken; the game starts on release.
                s.keysTo(from, 21);
                int64_t release = Session::startable(from + 3);
                s.line(release - 3, "press RETURN");
                s.line(release - 1, "snap start-held.png");
                s.line(release, "release RETURN");
                start = release;
            } else if (game + 1 < static_cast<int>(std::size(GameScores))) {
                start = Session::startable(from);
                s.choose(start, 22);
            }
            ++game;
        }
        s.to(s.at + 5);
        run = new RunResult(runReplay(s.script, {"QUIZ.LUM"}, *dir, {"--clock", std::to_string(s.clock)}));
    }

    // Game 0: RETURN held on button 21 in turn 0, F1 in turn 1, keys typed
    // during turn 2's pause.
    static int64_t beforeAnswer(Session& s, int game, int turn, int64_t from) {
        if (game != 0) return from;
        if (turn == 0) {
            s.keysTo(from, 21);
            s.line(from, "press RETURN");
            s.line(from + 2, "snap return-on-21.png");
            s.line(from + 3, "release RETURN");
            return from + 4;
        }
        if (turn == 1) {
            s.line(from, "key F1");
            s.line(from + 1, "snap info.png");
            infoSlide = s.turns.back().slide;
            return from + 2;
        }
        return from;
    }
    // Typed before the next pick begins, so thrown away: neither quits nor moves.
    static void inPause(Session& s, int game, int turn, int64_t answered) {
        if (game == 1 && turn < 2) {
            // Turn 0 is answered right (10 ticks), turn 1 wrong (30 ticks).
            int last = turn == 0 ? 9 : 29;
            s.line(answered + 1, "snap result" + std::to_string(turn) + "-first.png");
            s.line(answered + last, "snap result" + std::to_string(turn) + "-last.png");
            resultSlide[turn] = s.turns.back().slide;
        }
        if (game != 0 || turn != 2) return;
        s.line(answered + 5, "key ESC");
        s.line(answered + 6, "key DOWN");
        s.line(answered + 7, "key RETURN");
    }

    static std::string* dir;
    static Session* session;
    static RunResult* run;
    static int infoSlide;
    static int resultSlide[2];
};

int KeyboardGames::resultSlide[2] = {-1, -1};
std::string* KeyboardGames::dir = nullptr;
Session* KeyboardGames::session = nullptr;
RunResult* KeyboardGames::run = nullptr;
int KeyboardGames::infoSlide = -1;

TEST_F(KeyboardGames, RunToTheEndOfTheScriptWithoutQuitting) {
    EXPECT_EQ(run->status, 3) << run->err;
    EXPECT_EQ(run->out.find("Press any key"), std::string::npos);
}

TEST_F(KeyboardGames, FirstPickShowsTheArrowOnButton20AtOnce) {
    // RIGHT from button 20 moves it to button 21; nothing else on the board changes.
    Snap first = snapOf(*dir, "menu.png"), moved = snapOf(*dir, "menu-moved.png");
    for (int y = 118; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            ASSERT_EQ(first.at(x, y) ^ moved.at(x, y), arrowValue(x, y, 157, 189) ^ arrowValue(x, y, 260, 189))
                << x << "," << y;
}

TEST_F(KeyboardGames, EveryTurnShowsTheSeededSlideWithItsPalette) {
    ASSERT_EQ(session->turns.size(), 20u * std::size(GameScores));
    expectModelSlides(*dir, *session, snapOf(*dir, "menu.png"));
}

TEST_F(KeyboardGames, ScoreScreensRateAndCount) {
    // The turns each game's script answers wrong, so each score is known.
    const std::vector<int> wrongTurns[] = {
        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19},
        {1, 2, 3, 4, 6, 7, 8, 9, 11, 12, 13, 14, 16, 17, 18, 19},
        {1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15, 17, 18, 19},
        {1, 4, 7, 11, 14, 17},
        {1, 5, 9, 13, 17},
        {1},
        {},
    };
    for (size_t game = 0; game < std::size(GameScores); ++game) {
        for (int turn = 0; turn < 20; ++turn) {
            bool wrong = std::find(wrongTurns[game].begin(), wrongTurns[game].end(), turn) != wrongTurns[game].end();
            ASSERT_EQ(answeredRight(turn, GameScores[game]), !wrong) << "game " << game << ", turn " << turn;
        }
    }
    for (size_t game = 0; game < std::size(GameScores); ++game)
        expectScoreScreen(snapOf(*dir, scoreSnap(static_cast<int>(game))), GameScores[game]);
}

TEST_F(KeyboardGames, NewGameClearsTheScoreScreenAndStartsAtTurnOne) {
    // The snap of game 1's first turn: upper panel white again around the slide.
    Snap turn = snapOf(*dir, "g1t0.png");
    for (int y = 5; y <= 110; ++y) {
        for (int x = 5; x <= 310; ++x) {
            bool frameOrSlide = x >= 9 && x <= 170 && y >= 8 && y <= 109;
            bool slideNumber = x >= 192 && y >= 12 && y <= 19;
            if (!frameOrSlide && !slideNumber) {
                ASSERT_EQ(turn.at(x, y), 15) << x << "," << y;
            }
        }
    }
}

std::vector<uint8_t> rightPicture() {
    return drawnAlone([] {
        setTextStyle(1, 0, 16);
        setTextColours(9, 0);
        drawCentredText(234, 30, "CORRECT");
        setTextStyle(1, 0, 8);
        setTextColours(0, 0);
        drawKernedText(205, 80, "Well done");
    });
}

std::vector<uint8_t> wrongPicture(const std::string& name) {
    return drawnAlone([&] {
        setTextStyle(1, 0, 16);
        setTextColours(1, 0);
        drawCentredText(234, 30, "WRONG!");
        setTextColours(0, 0);
        setTextStyle(1, 0, 8);
        platform::setCharacterTable(smallFont(), 1024);
        drawSmallCentredText(234, 54, "The correct");
        drawSmallCentredText(234, 62, " answer was -");
        setTextColours(9, 0);
        drawSmallCentredText(234, 80, name.c_str());
    });
}

// Nothing but white in the side panel below the slide number.
bool sidePanelClear(const Snap& snap) {
    for (int y = 21; y <= 110; ++y)
        for (int x = 171; x <= 310; ++x)
            if (snap.at(x, y) != 15) return false;
    return true;
}

TEST_F(KeyboardGames, ResultsStayForTheirPauseThenTheSidePanelClears) {
    ASSERT_GE(resultSlide[1], 0);
    std::vector<uint8_t> right = rightPicture();
    std::vector<uint8_t> wrong = wrongPicture("Slide " + std::to_string(resultSlide[1] + 1));
    for (const char* moment : {"-first.png", "-last.png"}) {
        Snap r = snapOf(*dir, std::string("result0") + moment), w = snapOf(*dir, std::string("result1") + moment);
        EXPECT_TRUE(sidePanelShows(r, right, 9, 21, 110)) << moment;
        EXPECT_TRUE(sidePanelShows(r, right, 0, 21, 110)) << moment;
        EXPECT_TRUE(sidePanelShows(w, wrong, 1, 21, 110)) << moment;
        EXPECT_TRUE(sidePanelShows(w, wrong, 0, 21, 110)) << moment;
        EXPECT_TRUE(sidePanelShows(w, wrong, 9, 21, 110)) << moment;
    }
    EXPECT_TRUE(sidePanelClear(snapOf(*dir, "g1t1.png")));
    EXPECT_TRUE(sidePanelClear(snapOf(*dir, "g1t2.png")));
}

TEST_F(KeyboardGames, ReturnOnButton21IsIgnoredDuringAGameButStartsTheNext) {
    Snap held = snapOf(*dir, "return-on-21.png");
    EXPECT_EQ(held.at(230, 184), Light);
    EXPECT_EQ(held.at(300, 184), Light);
    Snap start = snapOf(*dir, "start-held.png");
    EXPECT_EQ(start.at(230, 184), Dark);
    EXPECT_EQ(start.at(300, 184), Dark); // under keyboard control Start is the whole button
}

TEST_F(KeyboardGames, F1ShowsTheSlidesInfoInATurnAndNothingOnTheScoreScreen) {
    ASSERT_GE(infoSlide, 0);
    EXPECT_TRUE(sidePanelShows(snapOf(*dir, "info.png"), infoPicture(infoSlide), 1, 21, 110));
    EXPECT_EQ(snapOf(*dir, "score0-after.png").pixels, snapOf(*dir, scoreSnap(0)).pixels);
}

// ---- A mouse game, its score screen and the start of the next ------------------

class MouseGames : public ::testing::Test {
protected:
    static constexpr int Right = 7;

    static void SetUpTestSuite() {
        dir = new std::string(quizDirectory("mouse_games", casePairs()));
        session = new Session{9000, true};
        Session& s = *session;
        s.line(0, "key F2");
        int64_t menuChoice = s.chooseTimeFor(MenuReady, 0);
        s.line(menuChoice - 1, "snap menu.png");
        int64_t scoreShown = playGame(s, 0, s.choose(menuChoice, 22), Right, partnerButton, {beforeAnswer, {}});

        // Info and an answer name leave the score screen as it is.
        s.line(scoreShown + 1, "snap score.png");
        s.line(scoreShown + 2, "mouse 450 189");
        s.line(scoreShown + 3, "click");
        s.line(scoreShown + 5, Session::mouseAt(1));
        s.line(scoreShown + 6, "click");
        s.line(scoreShown + 8, "snap score-after.png");

        int64_t show = s.choose(s.chooseTimeFor(scoreShown + 9, 0), 22);
        int slide = s.slideStartingAt(show);
        s.line(show + 1, "snap g1t0.png");
        s.turns.push_back({slide, "g1t0.png"});
        int64_t answered = s.choose(s.chooseTimeFor(show + 2, 30), partnerButton(slide, false));
        // ESC typed in the pause waits for the next pick, which quits.
        s.line(answered + 5, "key ESC");
        s.line(answered + 40, "key SPACE");
        s.to(answered + 200);
        run = new RunResult(runReplay(s.script, {"QUIZ.LUM"}, *dir, {"--clock", std::to_string(s.clock)}));
    }

    // Turn 1 asks for Info, turn 2 presses Start, which a turn ignores.
    static int64_t beforeAnswer(Session& s, int, int turn, int64_t from) {
        if (turn == 1) {
            s.line(from, "mouse 450 189");
            s.line(from + 1, "click");
            s.line(from + 3, "snap info.png");
            infoSlide = s.turns.back().slide;
            return from + 4;
        }
        if (turn == 2) {
            s.line(from, Session::mouseAt(21));
            s.line(from + 1, "click");
            return from + 3;
        }
        return from;
    }

    static std::string* dir;
    static Session* session;
    static RunResult* run;
    static int infoSlide;
};

std::string* MouseGames::dir = nullptr;
Session* MouseGames::session = nullptr;
RunResult* MouseGames::run = nullptr;
int MouseGames::infoSlide = -1;

TEST_F(MouseGames, EscapeTypedDuringAPauseQuitsAtTheNextPick) {
    EXPECT_EQ(run->status, 0) << run->err;
    EXPECT_NE(run->out.find("Bye for now !"), std::string::npos);
}

TEST_F(MouseGames, TurnsShowTheSeededSlidesAcrossTwoGames) {
    ASSERT_EQ(session->turns.size(), 21u);
    expectModelSlides(*dir, *session, snapOf(*dir, "menu.png"));
}

TEST_F(MouseGames, NamesAlikeButForCaseAreBothRight) {
    expectScoreScreen(snapOf(*dir, "score.png"), Right);
}

TEST_F(MouseGames, InfoShowsTheSlidesLinesAndTheScoreScreenIgnoresClicks) {
    ASSERT_GE(infoSlide, 0);
    EXPECT_TRUE(sidePanelShows(snapOf(*dir, "info.png"), infoPicture(infoSlide), 1, 21, 110));
    Snap before = snapOf(*dir, "score.png"), after = snapOf(*dir, "score-after.png");
    EXPECT_TRUE(std::equal(before.pixels.begin(), before.pixels.begin() + 118 * 320, after.pixels.begin()));
}

// Every answer given with a quick move: the press in the move's tick or the
// next, a click or a held button, at the three phases of the picker's poll
// loop (three polls against 64 a tick). Each press must answer on the button
// the arrow went to, so the game scores 20.
// A game answered throughout with the other case of the slide's name scores
// 20, and the turns show every group of letters.
TEST(CaseFolding, EveryCasePairOfTheCodePageIsTheSameAnswerInAPlayedTurn) {
    std::string dir = quizDirectory("code_page_pairs", codePageCasePairs());
    Session s{9000, true};
    s.line(0, "key F2");
    int64_t scoreShown = playGame(s, 0, s.choose(s.chooseTimeFor(MenuReady, 0), 22), 20, partnerButton);
    s.line(scoreShown + 1, "snap score.png");
    s.to(scoreShown + 3);
    std::set<int> groups;
    for (const auto& turn : s.turns) groups.insert((turn.slide / 2) % 3);
    EXPECT_EQ(groups.size(), 3u) << "the seeded turns leave a group of letters unjudged";
    RunResult run = runReplay(s.script, {"QUIZ.LUM"}, dir, {"--clock", std::to_string(s.clock)});
    EXPECT_EQ(run.status, 3) << run.err; // the script ran to its end
    expectScoreScreen(snapOf(dir, "score.png"), 20);
}

TEST(MouseTurns, AClickWithAQuickMoveAnswersWhereTheArrowWent) {
    const MouseClick clicks[] = {{0, false}, {1, false}, {0, true}, {1, true}};
    std::string dir = quizDirectory("mouse_quick_clicks");
    Session s{5000, true};
    s.line(0, "key F2");
    TurnHooks hooks;
    hooks.beforeAnswer = [&](Session& session, int, int turn, int64_t from) {
        session.click = clicks[turn % 4];
        return from + turn / 4 % 3;
    };
    int64_t menuChoice = s.chooseTimeFor(MenuReady, 0);
    s.line(menuChoice - 1, "snap menu.png");
    int64_t scoreShown = playGame(s, 0, s.choose(menuChoice, 22), 20, ownButton, hooks);
    s.line(scoreShown + 1, "snap score.png");
    RunResult run = runReplay(s.script, {"QUIZ.LUM"}, dir, {"--clock", std::to_string(s.clock)});
    EXPECT_EQ(run.status, 3) << run.err;
    expectModelSlides(dir, s, snapOf(dir, "menu.png"));
    expectScoreScreen(snapOf(dir, "score.png"), 20);
}

// Asked for each picture once, two games in a row each show all 20 slides,
// each exactly once, in their own orders, and the second does not open with
// the first one's last slide. The answers do not matter: always button 1.
TEST(EachPictureOnce, EveryGameShowsEachSlideExactlyOnce) {
    std::string dir = quizDirectory("each_picture_once");
    Session s{4000, false};
    s.line(0, "key F1");
    int64_t show = s.choose(MenuReady, 22);
    std::vector<std::vector<int>> games(2);
    for (int game = 0; game < 2; ++game) {
        for (int turn = 0; turn < 20; ++turn) {
            s.line(show + 1, "snap g" + std::to_string(game) + "t" + std::to_string(turn) + ".png");
            show = s.choose(show + 2, 1) + 31; // past the longer result pause
        }
        show = s.choose(show, 22) + 1; // Start, on the score screen
    }
    s.to(s.at + 5);
    RunResult run = runReplay(s.script, {"--each-picture-once", "QUIZ.LUM"}, dir, {"--clock", std::to_string(s.clock)});
    ASSERT_EQ(run.status, 3) << run.err;
    for (int game = 0; game < 2; ++game) {
        for (int turn = 0; turn < 20; ++turn)
            games[game].push_back(slideInWindow(snapOf(dir, "g" + std::to_string(game) + "t" + std::to_string(turn) + ".png")));
        std::vector<int> sorted = games[game];
        std::sort(sorted.begin(), sorted.end());
        for (int slide = 0; slide < 20; ++slide) EXPECT_EQ(sorted[slide], slide) << "game " << game;
    }
    EXPECT_NE(games[0], games[1]);
    EXPECT_NE(games[1].front(), games[0].back());
}

TEST(InfoPanel, WithoutAnInfoFileF1ShowsTheNotice) {
    std::string dir = quizDirectory("no_info", {}, false);
    Session s{300, false};
    s.line(0, "key F1");
    int64_t start = Session::startable(MenuReady);
    s.keysTo(start, 21);
    s.line(start, "key RETURN");
    s.line(start + 2, "key F1");
    s.line(start + 3, "snap notice.png");
    RunResult run = runReplay(s.script, {"QUIZ.LUM"}, dir, {"--clock", "300"});
    EXPECT_EQ(run.status, 3) << run.err;
    std::vector<uint8_t> notice = drawnAlone([] {
        setTextStyle(1, 0, 8);
        platform::setCharacterTable(smallFont(), 1024);
        setTextColours(1, 0);
        drawSmallCentredText(234, 60, "Sorry No Info Available");
    });
    EXPECT_TRUE(sidePanelShows(snapOf(dir, "notice.png"), notice, 1, 21, 110));
}

// ---- The mouse hit test at its limits, seen as the button that sinks ------------

TEST(MousePicker, PressSinksTheButtonUnderTheArrowAndReleaseRaisesIt) {
    struct Case {
        int x, y;
        int sunkX, sunkY;   // a top-edge pixel of the part that must sink
        int raisedX, raisedY; // and one of its neighbour, which must not
    } cases[] = {
        {215, 150, 25, 140, 128, 140}, {216, 150, 128, 140, 25, 140},  {421, 150, 128, 140, 231, 140},
        {422, 150, 231, 140, 128, 140}, {318, 128, 128, 118, 128, 129}, {318, 129, 128, 129, 128, 118},
        {525, 189, 230, 184, 290, 184}, {526, 189, 290, 184, 230, 184}, // Info, then Start: the game begins
    };
    std::string dir = quizDirectory("mouse_limits");
    Session s{0, true};
    s.line(0, "key F2");
    int64_t t = MenuReady;
    int n = 0;
    for (const Case& c : cases) {
        s.line(t, "mouse " + std::to_string(c.x) + " " + std::to_string(c.y));
        s.line(t + 2, "button down");
        s.line(t + 4, "snap down" + std::to_string(n) + ".png");
        s.line(t + 5, "button up");
        s.line(t + 6, "snap up" + std::to_string(n) + ".png");
        t += 8;
        ++n;
    }
    RunResult run = runReplay(s.script, {"QUIZ.LUM"}, dir);
    EXPECT_EQ(run.status, 3) << run.err;
    for (int i = 0; i < n; ++i) {
        const Case& c = cases[i];
        Snap down = snapOf(dir, "down" + std::to_string(i) + ".png");
        EXPECT_EQ(down.at(c.sunkX, c.sunkY), Dark) << c.x << "," << c.y;
        EXPECT_EQ(down.at(c.raisedX, c.raisedY), Light) << c.x << "," << c.y;
        if (i + 1 < n) { // the last release starts the game
            EXPECT_EQ(snapOf(dir, "up" + std::to_string(i) + ".png").at(c.sunkX, c.sunkY), Light);
        }
    }
}

} // namespace
