// The machine the program runs on: keyboard buffer and typematic repeat, tick
// waits, the mouse driver, and the replay script.
#include <gtest/gtest.h>

#include <vector>

#include "backends/headless/headless.h"
#include "backends/headless/key_names.h"
#include "backends/headless/script.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "machine/keyboard.h"
#include "machine/mouse.h"
#include "platform/platform.h"

namespace {

using headless::UnitsPerTick;

// Counting empties the buffer: each key that is peeked is also read, so a second call straight
// after gives 0 unless new keys have come. A key word of 0 from the peek means the buffer is empty
// and ends the loop.
int bufferedKeys() {
    int count = 0;
    while (platform::keyboardPeek() != 0) {
        platform::keyboardRead();
        ++count;
    }
    return count;
}

// Checks that a wait counts tick edges and not spans of time: waiting 1 ends at the next edge
// however near it is, and a count of 0 or less returns at once.
TEST(TickWait, CountsTickEdges) {
    headless::start(true, 0);
    int64_t before = headless::now();
    waitTicks(0);
    waitTicks(-5);
    EXPECT_EQ(headless::now(), before); // no clock read, no time passes

    // With one unit left before the edge, waitTicks(1) has to end almost at once. An
    // implementation that waited a full tick's length would end just before the edge after that
    // and fail the remainder check.
    headless::advance(UnitsPerTick - 1); // just before an edge
    uint32_t start = platform::readTickCount();
    waitTicks(1);
    EXPECT_EQ(platform::readTickCount(), start + 1);
    EXPECT_LE(headless::now() % UnitsPerTick, UnitsPerTick / 32); // right after the edge

    // From about half way through a tick, the first edge is about half a tick off and the
    // thirtieth about 29.5 ticks off, so the time waited lies between 29 and 30 ticks, not at 30.
    headless::advance(UnitsPerTick / 2);
    int64_t mid = headless::now();
    waitTicks(30);
    int64_t waited = headless::now() - mid;
    EXPECT_GE(waited, 29 * UnitsPerTick);
    EXPECT_LE(waited, 30 * UnitsPerTick);
}

// The count falls back to 0 during the wait, so waitTicks must not compare with a plain start +
// 30. Here the start is 1573024 and a day has 1573040 ticks: 1573054 wraps to 14, just under the
// limit of 15.
TEST(TickWait, SpansMidnight) {
    headless::start(true, 86399); // the last second of the day
    uint32_t start = platform::readTickCount();
    EXPECT_GT(start, pc::TicksPerDay - 20);
    waitTicks(30);
    EXPECT_LT(platform::readTickCount(), 15u);
}

TEST(Keyboard, HeldKeyRepeatsAtTheTypematicRate) {
    std::string error;
    // The script is parsed before the machine starts, because the start is what takes it up.
    // RETURN goes down at tick 0 and is let go at tick 19.
    ASSERT_TRUE(headless::parseScript("press RETURN\nwait 19\nrelease RETURN\nwait 10\n", "t", &error)) << error;
    headless::start(true, 0);
    headless::advance(5 * UnitsPerTick);
    EXPECT_EQ(isKeyHeld(), 1);
    // Counting here also takes the first press out of the buffer, so the count further down holds
    // repeats only.
    EXPECT_EQ(bufferedKeys(), 1); // no repeat before half a second
    // This brings the clock to tick 20, past the release at 19. Repeats fall at about 9.1, 10.9,
    // 12.7, 14.5, 16.3 and 18.1, which makes six; the next would come at 19.9, when the key is
    // already up.
    headless::advance(15 * UnitsPerTick);
    EXPECT_EQ(isKeyHeld(), 0);
    EXPECT_EQ(bufferedKeys(), 6); // repeats at 9.1 ticks, then every 1.8
    EXPECT_EQ(platform::keyboardPeek(), 0);
}

// A machine started after a scripted one has none of its input: were the old
// script kept, the key would be there, and the used-up script would end the
// test program.
TEST(Keyboard, AFreshMachineKeepsNothingOfTheLastOnesScript) {
    std::string error;
    ASSERT_TRUE(headless::parseScript("key A\nwait 1\n", "t", &error)) << error;
    headless::start(true, 0);
    headless::advance(UnitsPerTick / 2);
    // A key word holds the scan code in its high byte and the character in its low byte: 0x1E is
    // the A key and 0x61 is a small a. Seeing it here proves that the first script really ran
    // before the restart.
    EXPECT_EQ(platform::keyboardPeek(), 0x1E61);
    headless::start(true, 0);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(platform::keyboardPeek(), 0);
}

TEST(Keyboard, FlushAndBufferLimit) {
    headless::start(true, 0);
    // Twenty presses go in and nothing is read between them, so the last five find the buffer full
    // and are dropped. The count then empties it, which leaves room for the next press.
    for (int i = 0; i < 20; ++i) machine::keyPressed(0x1E61);
    EXPECT_EQ(bufferedKeys(), 15); // the BIOS buffer holds 15 keys
    machine::keyPressed(0x3B00);
    // A release is given by its scan code alone, 0x3B for the key word 0x3B00. It ends the hold
    // but leaves the press in the buffer, and that press is what the flush then has to remove.
    machine::keyReleased(0x3B);
    EXPECT_EQ(isKeyHeld(), 0);
    EXPECT_EQ(platform::keyboardPeek(), 0x3B00);
    platform::keyboardFlush();
    EXPECT_EQ(platform::keyboardPeek(), 0);
}

TEST(Keyboard, LastEventDecidesHeld) {
    headless::start(true, 0);
    machine::keyPressed(0x1E61);
    // This second key, scan code 0x1F, is never let go in the test, so the 0 at the end does not
    // mean that all keys are up.
    machine::keyPressed(0x1F73);
    EXPECT_EQ(isKeyHeld(), 1);
    machine::keyReleased(0x1E); // one of two keys let go: the last code is a release
    EXPECT_EQ(isKeyHeld(), 0);
}

// The first argument of the start decides whether a mouse driver is there. The reset reports -1
// for a driver, which is all bits set in 16 bits, and 0 for none.
TEST(Mouse, ResetReportsTheDriver) {
    for (bool present : {false, true}) {
        headless::start(present, 0);
        MouseState state = {};
        mouseReset(state);
        EXPECT_EQ(state.resetStatus, present ? -1 : 0);
    }
}

TEST(Mouse, LimitsMotionAndButtons) {
    headless::start(true, 0);
    MouseState state = {};
    mouseReset(state);
    // The limits go in as lowest x, highest x, lowest y, highest y. Each row below holds the
    // host's position, then the one the program must read: 0,0 is pulled to 14,123 and 639,199 to
    // 606,189, while 300,150 is inside and stays.
    mouseSetRange(14, 606, 123, 189);
    const int16_t moves[][4] = {{0, 0, 14, 123}, {639, 199, 606, 189}, {300, 150, 300, 150}};
    for (const auto& move : moves) {
        machine::mouseMovedTo(move[0], move[1]);
        mouseGetPosition(state);
        EXPECT_EQ(state.x, move[2]);
        EXPECT_EQ(state.y, move[3]);
    }
    // Reading the motion counters clears them: the first read gives what the moves added up to,
    // the second gives zero because nothing moved in between.
    mouseReadMotion(state);
    EXPECT_NE(state.motionX, 0);
    mouseReadMotion(state);
    EXPECT_EQ(state.motionX, 0);
    EXPECT_EQ(state.motionY, 0);

}

// Host input against the program's reads: a press or release that came behind
// a movement shows only once the program has read that movement (counters,
// then position), and each change stays for two reads of the buttons.
TEST(Mouse, InputReachesTheProgramInTheOrderItCame) {
    // The meaning of a and b depends on the step: a position for m, the button bits in a for b,
    // and the expected press position for p. For s, want is the exact button bits; for c, it only
    // says whether there was motion.
    struct Step {
        char what; // m: host move, b: host buttons, s: read state, c: read counters, p: press record
        int16_t a, b, want;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"a press with nothing before it shows at once", {{'b', 1, 0, 0}, {'s', 0, 0, 1}}},
        {"two buttons: down until both are let go",
         {{'b', 3, 0, 0}, {'s', 0, 0, 3}, {'s', 0, 0, 3}, {'b', 2, 0, 0}, {'s', 0, 0, 2}, {'s', 0, 0, 2},
          {'b', 0, 0, 0}, {'s', 0, 0, 0}}},
        {"a press behind a move waits for the counters, then a position read",
         {{'m', 100, 150, 0}, {'b', 1, 0, 0}, {'s', 0, 0, 0}, {'s', 0, 0, 0}, {'c', 0, 0, 1}, {'s', 0, 0, 0},
          {'s', 0, 0, 1}, {'p', 100, 150, 1}}},
        {"a click in one go stays for two reads",
         {{'b', 1, 0, 0}, {'b', 0, 0, 0}, {'s', 0, 0, 1}, {'s', 0, 0, 1}, {'s', 0, 0, 0}}},
        {"a move behind a press waits for the press to be read",
         {{'b', 1, 0, 0}, {'m', 200, 160, 0}, {'b', 0, 0, 0}, {'p', 300, 150, 1}, {'s', 0, 0, 1},
          {'s', 0, 0, 1}, {'c', 0, 0, 1}, {'s', 0, 0, 1}, {'s', 0, 0, 0}}},
        {"a release behind a move reaches a program reading only the buttons",
         {{'b', 1, 0, 0}, {'s', 0, 0, 1}, {'s', 0, 0, 1}, {'m', 400, 170, 0}, {'b', 0, 0, 0}, {'s', 0, 0, 1},
          {'s', 0, 0, 1}, {'s', 0, 0, 1}, {'s', 0, 0, 1}, {'s', 0, 0, 1}, {'s', 0, 0, 1}, {'s', 0, 0, 1},
          {'s', 0, 0, 1}, {'s', 0, 0, 0}}},
    };
    for (const Case& c : cases) {
        headless::start(true, 0);
        MouseState state = {};
        mouseReset(state);
        mouseSetRange(14, 606, 123, 189);
        // A known starting place gives the press record something to be checked against: in the
        // case of a move behind a press, the record must say 300,150 although the host has already
        // moved on to 200,160.
        platform::mouseDriverSetPosition(300, 150);
        int n = 0;
        for (const Step& step : c.steps) {
            ++n;
            switch (step.what) {
            case 'm': machine::mouseMovedTo(step.a, step.b); break;
            case 'b': machine::mouseButtonsChanged(step.a); break;
            // Each read here is itself part of the test, as reads move the waiting input along. In
            // the last case eight reads after the release still give 1 and the ninth gives 0, so a
            // movement nobody reads holds a release back for a limited time only.
            case 's': EXPECT_EQ(mouseGetButtons(), step.want) << c.name << ", step " << n; break;
            case 'c':
                mouseReadMotion(state);
                EXPECT_EQ(state.motionX != 0 || state.motionY != 0, step.want != 0) << c.name << ", step " << n;
                break;
            case 'p': {
                int16_t buttons = 0, count = 0, x = 0, y = 0;
                platform::mouseDriverGetPressInfo(0, &buttons, &count, &x, &y); // the left button
                if (step.want) {
                    EXPECT_EQ(x, step.a) << c.name << ", step " << n;
                    EXPECT_EQ(y, step.b) << c.name << ", step " << n;
                }
                break;
            }
            }
        }
    }
}

TEST(ReplayScript, ErrorsNameTheLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"jump 3\n", "\"s\" line 1: unknown command 'jump'"},
        {"# comment\n\nwait x\n", "\"s\" line 3: 'wait' needs a whole number of ticks, not 'x'"},
        {"wait -1\n", "\"s\" line 1: 'wait' needs a whole number of ticks, not '-1'"},
        {"key\n", "\"s\" line 1: 'key' takes 1 argument"},
        {"press ALT\n", "\"s\" line 1: unknown key 'ALT'"},
        {"key 0x0041\n", "\"s\" line 1: unknown key '0x0041'"},
        {"mouse 640 10\n", "\"s\" line 1: 'mouse' needs X 0 to 639 and Y 0 to 199"},
        {"mouse 10\n", "\"s\" line 1: 'mouse' takes 2 arguments"},
        {"button left\n", "\"s\" line 1: 'button' takes 'down' or 'up', not 'left'"},
        {"click now\n", "\"s\" line 1: 'click' takes 0 arguments"},
        {"snap\n", "\"s\" line 1: 'snap' takes 1 argument"},
    };
    for (const auto& [text, message] : cases) {
        headless::Script script;
        std::string error;
        EXPECT_FALSE(headless::parseScriptText(text, "s", &script, &error)) << text;
        EXPECT_EQ(error, message);
    }
}

TEST(ReplayScript, TimesAndKeyWords) {
    headless::Script script;
    std::string error;
    // A wait makes no event and a click makes two, so these five commands give four events. They
    // are kept in order of time: the click at tick 3 is let go at tick 4, after the second key,
    // which also falls at tick 3.
    ASSERT_TRUE(headless::parseScriptText("key F1\nwait 3\nclick\nkey 0x4838\nwait 2\n", "s", &script, &error));
    ASSERT_EQ(script.events.size(), 4u);
    EXPECT_EQ(script.events[0].keyWord, 0x3B00);
    EXPECT_EQ(script.events[1].kind, headless::EventKind::ButtonDown);
    EXPECT_EQ(script.events[1].time, 3 * UnitsPerTick);
    EXPECT_EQ(script.events[2].keyWord, 0x4838); // the key after the click comes before its release
    EXPECT_EQ(script.events[3].kind, headless::EventKind::ButtonUp);
    EXPECT_EQ(script.events[3].time, 4 * UnitsPerTick);
    EXPECT_EQ(script.end, 5 * UnitsPerTick);
    // Letters are named in capitals but give the small letter's character, 0x61 for A. Function
    // keys have no character, so their low byte is 0.
    const std::pair<const char*, uint16_t> keys[] = {
        {"ESC", 0x011B}, {"RETURN", 0x1C0D}, {"A", 0x1E61}, {"Z", 0x2C7A}, {"0", 0x0B30}, {"F12", 0x8600}};
    for (const auto& [name, word] : keys) EXPECT_EQ(headless::keyWordByName(name), word) << name;
}

} // namespace
