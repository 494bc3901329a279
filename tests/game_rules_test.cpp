// The game's rules as pure functions: judging names, the rating bands, the
// generator, the keyboard arrow's moves and both pickers' hit tests.
#include <gtest/gtest.h>

#include <cstring>

#include "game/answer_judge.h"
#include "game/score_screen.h"
#include "platform/pc.h"
#include "screens/keyboard_picker.h"
#include "screens/mouse_picker.h"
#include "screens/picker.h"
#include "shared/game_state.h"
#include "shared/random.h"

namespace {

// The buffer starts zero-filled, so a name shorter than 32 bytes is followed by a zero, while one
// of exactly 32 bytes has no terminator.
struct NameField {
    uint8_t bytes[32] = {};
    explicit NameField(const char* text, size_t length = 0) {
        // A length of 0 means the text is measured with strlen; an explicit length can cut it
        // short. Nothing here checks the size, so more than 32 bytes would overrun the buffer.
        std::memcpy(bytes, text, length ? length : std::strlen(text));
    }
};

TEST(Judging, NamesMatchIgnoringTheCaseOfTheirLetters) {
    // Some names are split into adjacent literals because a hex escape takes in every hex digit
    // that follows it: "\xF3d" would be read as one escape, not as byte 0xF3 and the letter d.
    struct Case {
        const char* chosen;
        const char* correct;
        bool same;
    } cases[] = {
        {"Golden Eagle", "Golden Eagle", true},
        {"golden EAGLE", "Golden Eagle", true},
        {"Golden Eagle", "Golden Eagle ", false}, // lengths differ
        {"Golden", "Golden Eagle", false},
        {"[x]", "{x}", false},                    // 0x5B and 0x7B differ by 32 but are no letters
        {"@", "`", false},
        {"\xC4rger", "\xE4rger", true},           // Ärger, ärger
        {"\xA0\xF3" "d\xB9", "\xA2\xD3" "D\xB8", true},  // Łódź, ŁÓDŹ
        {"\x96zmir", "izmir", true},              // İzmir: the dotted capital I
        {"D\x97YARBAKIR", "Diyarbakir", true},     // the dotless small ı
        {"\xC4rger", "Arger", false},              // a mark makes another letter
        {"\xD7" "ara", "\xBD" "ara", false},            // Ț and Ș
        {"", "", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sameAnswerName(NameField(c.chosen).bytes, NameField(c.correct).bytes), c.same)
            << c.chosen << " / " << c.correct;
    }
}

TEST(Judging, FullFieldsEndAtTheFieldsEnd) {
    const char full[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdef"; // 32 bytes, no terminator
    NameField upper(full, 32), lower("abcdefghijklmnopqrstuvwxyzABCDEF", 32);
    EXPECT_TRUE(sameAnswerName(upper.bytes, lower.bytes));
    // Cutting the text to 31 bytes leaves a zero in the last place. All the bytes before it match,
    // so only the difference in length, 31 against 32, can make the answer false.
    NameField shorter(full, 31);
    EXPECT_FALSE(sameAnswerName(upper.bytes, shorter.bytes));
}

TEST(Rating, OneBandPerFiveCorrect) {
    // Each band of five is tried at both its ends, 0 and 4, 5 and 9 and so on, so a limit moved by
    // one shows up; 20 has a band to itself.
    struct Case {
        int16_t score;
        const char* rating;
    } cases[] = {{0, "POOR"},       {4, "POOR"},       {5, "FAIR"},       {9, "FAIR"},      {10, "GOOD"},
                 {14, "GOOD"},      {15, "VERY GOOD"}, {19, "VERY GOOD"}, {20, "EXCELLENT"}};
    for (const Case& c : cases) EXPECT_STREQ(ratingFor(c.score), c.rating) << c.score;
}

// Worked out by hand: state = state * 22695477 + 1 modulo 2 to the 32nd,
// the draw is bits 16..30. Seed 1234 gives state 2236414843 (0x854CFB7B), whose
// bit 31 is set and not part of the draw.
TEST(Generator, KnownDrawsFromKnownSeeds) {
    // A draw of -1 means no second value was worked out. Seed 0 first gives state 1, which is seed
    // 1's starting state, so its second draw, 346, is seed 1's first.
    struct Case {
        uint32_t seed;
        int16_t draws[2];
    } cases[] = {{0, {0, 346}}, {1, {346, 130}}, {1234, {1356, -1}}};
    for (const Case& c : cases) {
        seedRandom(c.seed);
        for (int16_t draw : c.draws) {
            if (draw < 0) continue;
            EXPECT_EQ(nextRandom(), draw) << "seed " << c.seed;
        }
    }
}

TEST(KeyboardArrow, MovesWrapRoundTheBoard) {
    // The resting places lie 103 apart in x (54, 157, 260) and 11 apart in y (123 to 189). A step
    // past either end comes out at the opposite end of the same row or column, and a scan code
    // that is no arrow leaves the pointer where it was.
    struct Case {
        PointerAnchor from;
        int16_t scan;
        PointerAnchor to;
    } cases[] = {
        {{157, 123}, pc::ScanUp, {157, 189}},    {{157, 189}, pc::ScanDown, {157, 123}},
        {{54, 145}, pc::ScanLeft, {260, 145}},   {{260, 145}, pc::ScanRight, {54, 145}},
        {{157, 145}, pc::ScanUp, {157, 134}},    {{157, 145}, pc::ScanDown, {157, 156}},
        {{157, 145}, pc::ScanLeft, {54, 145}},   {{157, 145}, pc::ScanRight, {260, 145}},
        {{157, 145}, pc::ScanReturn, {157, 145}}, {{157, 145}, 84, {157, 145}}, // Shift+F1 is no move
    };
    for (const Case& c : cases) {
        PointerAnchor to = moveKeyPointer(c.from, c.scan);
        EXPECT_EQ(to.x, c.to.x) << c.from.x << "," << c.from.y << " scan " << c.scan;
        EXPECT_EQ(to.y, c.to.y) << c.from.x << "," << c.from.y << " scan " << c.scan;
    }
}

TEST(KeyboardArrow, EveryRestingPlaceIsItsButtonAndButton21IsStart) {
    // The code is row * 3 + col, so (157, 178) in row 5, column 2 gives 17. The last place breaks
    // the rule: 6 * 3 + 3 would be 21, but that button shares its cell with 22, and the arrow
    // rests on 22.
    struct Case {
        int16_t x, y;
        int16_t col, row, code;
    } cases[] = {
        {54, 123, 1, 0, 1},   {157, 123, 2, 0, 2},   {260, 123, 3, 0, 3},   {54, 134, 1, 1, 4},
        {157, 134, 2, 1, 5},  {260, 134, 3, 1, 6},   {54, 145, 1, 2, 7},    {157, 145, 2, 2, 8},
        {260, 145, 3, 2, 9},  {54, 156, 1, 3, 10},   {157, 156, 2, 3, 11},  {260, 156, 3, 3, 12},
        {54, 167, 1, 4, 13},  {157, 167, 2, 4, 14},  {260, 167, 3, 4, 15},  {54, 178, 1, 5, 16},
        {157, 178, 2, 5, 17}, {260, 178, 3, 5, 18},  {54, 189, 1, 6, 19},   {157, 189, 2, 6, 20},
        {260, 189, 3, 6, 22}, // button 21 is Start
    };
    for (const Case& c : cases) {
        BoardHit hit = keyboardHit({c.x, c.y});
        EXPECT_EQ(hit.col, c.col) << c.x << "," << c.y;
        EXPECT_EQ(hit.row, c.row) << c.x << "," << c.y;
        EXPECT_EQ(hit.code, c.code) << c.x << "," << c.y;
    }
}

TEST(MouseHitTest, LimitsInDriverUnits) {
    // The pairs straddle the limits: column 2 starts at x 216 and column 3 at 422, row 1 at y 129
    // and row 6 at 184. In the last cell x 525 still gives 21 and 526 gives 22, but one row
    // higher, at y 183, the same x gives the plain 18.
    struct Case {
        int16_t x, y;
        int16_t col, row, code;
    } cases[] = {
        {14, 123, 1, 0, 1},    {215, 123, 1, 0, 1},  {216, 123, 2, 0, 2},   {421, 123, 2, 0, 2},
        {422, 123, 3, 0, 3},   {606, 123, 3, 0, 3},  {318, 128, 2, 0, 2},   {318, 129, 2, 1, 5},
        {318, 184, 2, 6, 20},  {318, 189, 2, 6, 20}, {525, 189, 3, 6, 21},  {526, 189, 3, 6, 22},
        {422, 184, 3, 6, 21},  {606, 189, 3, 6, 22}, {526, 183, 3, 5, 18},
    };
    for (const Case& c : cases) {
        BoardHit hit = mouseHit(c.x, c.y);
        EXPECT_EQ(hit.col, c.col) << c.x << "," << c.y;
        EXPECT_EQ(hit.row, c.row) << c.x << "," << c.y;
        EXPECT_EQ(hit.code, c.code) << c.x << "," << c.y;
    }
}

} // namespace
