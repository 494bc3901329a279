// The loaders: what lands in the buffers from the slide, font and info files.
#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>

#include "backends/headless/headless.h"
#include "data/field_text.h"
#include "data/font_file.h"
#include "data/info_file.h"
#include "data/quiz_format.h"
#include "data/slide_file.h"
#include "game/buffers.h"
#include "game/quit.h"
#include "machine/memory.h"
#include "shared/game_state.h"
#include "support/replay.h"
#include "support/slide_fixture.h"

namespace {

// Runs the loaders on small files written into a scratch directory and compares the global buffers
// with the bytes of those files. Each fixture test gets freshly allocated buffers and its own
// current directory, so bare file names reach only its own files. The text field and failed
// allocation tests need neither and stand outside the fixture.
class DataFiles : public ::testing::Test {
protected:
    void SetUp() override {
        headless::start(true, 0);
        dir = scratchDirectory(::testing::UnitTest::GetInstance()->current_test_info()->name());
        ASSERT_EQ(::chdir(dir.c_str()), 0);
        allocateBuffers();
        noInfo = 0;
    }
    void TearDown() override { releaseBuffers(); }
    std::string dir;
};

TEST_F(DataFiles, AnswerTableCopiesWholeNameFields) {
    SlideFixture fixture;
    for (int i = 0; i < 20; ++i) fixture.names.push_back("Name " + std::to_string(i));
    std::vector<uint8_t> file = fixture.bytes();
    // The header takes 35 bytes and each slide 16800, with the name in its last 32 (16768 + 32 =
    // 16800); slide 19's name therefore starts at 336003.
    const size_t lastName = 35 + 19 * 16800 + 16768;
    file[lastName + 20] = 'x'; // after the terminator: copied too
    writeFile("QUIZ.LUM", file);
    testing::internal::CaptureStdout();
    loadSlideFile("QUIZ.LUM");
    buildAnswerTable();
    testing::internal::GetCapturedStdout();
    // A string comparison would stop at the terminator and miss the x at offset 20.
    EXPECT_EQ(std::memcmp(answerTable + 19 * 32, file.data() + lastName, 32), 0);
    EXPECT_STREQ(reinterpret_cast<char*>(answerTable + 3 * 32), "Name 3");
    EXPECT_EQ(std::memcmp(slideTitle, file.data() + 5, 30), 0);
}

TEST_F(DataFiles, InfoFileNameKeepsTheExtension) {
    EXPECT_EQ(infoFileName("QUIZ.LUM"), "QUIZ.LUM.INF");
    EXPECT_EQ(infoFileName("flags"), "flags.INF");
    EXPECT_EQ(infoFileName("dir.v2/quiz.lum"), "dir.v2/quiz.lum.INF");
}

TEST_F(DataFiles, InfoFileIsOptional) {
    writeFile("QUIZ.INF", infoFixtureBytes()); // the extension is not replaced
    loadInfoFile("QUIZ.LUM");
    EXPECT_EQ(noInfo, 1);

    // The first load left this at 1, which would hide the result of the second.
    noInfo = 0;
    std::vector<uint8_t> info = infoFixtureBytes();
    // Record 0 is whole and record 1 has 30 bytes, so its text at offset 28 gets two characters
    // and ends at the zero left in the buffer.
    info.resize(168 + 30); // a short file fills what it covers
    writeFile("QUIZ.LUM.INF", info);
    loadInfoFile("QUIZ.LUM");
    EXPECT_EQ(noInfo, 0);
    EXPECT_STREQ(reinterpret_cast<char*>(infoSet + 168 + 28), "Sl");
    EXPECT_EQ(infoSet[168 * 2], 0);
}

TEST_F(DataFiles, FontFillsCodes32To127) {
    std::vector<uint8_t> font(800);
    // The pattern repeats only after 256 bytes, so glyphs shifted by a few bytes cannot match.
    for (size_t i = 0; i < font.size(); ++i) font[i] = static_cast<uint8_t>(i * 7 + 1);
    writeFile("SMALL.FNT", font);
    loadFontFile();
    EXPECT_EQ(std::memcmp(fontTable + 32 * 8, font.data(), 768), 0); // space is the file's first glyph
    for (int i = 0; i < 256; ++i) ASSERT_EQ(fontTable[i], 0) << i;  // codes 0 to 31 stay blank
}

TEST(FieldText, StopsAtTheFieldsEnd) {
    const uint8_t full[4] = {'a', 'b', 'c', 'd'};
    const uint8_t shortText[4] = {'a', 0, 'c', 'd'};
    char out[5];
    copyFieldText(out, full, 4);
    EXPECT_STREQ(out, "abcd");
    // The buffer still holds "abcd", so this passes only if a new terminator is written after the
    // a.
    copyFieldText(out, shortText, 4);
    EXPECT_STREQ(out, "a");
    EXPECT_EQ(fieldTextLength(full, 4), 4u);
}

TEST(Buffers, RefusedBufferEndsTheProgram) {
    headless::start(true, 0);
    machine::refuseAllocation(4); // the 336 000-byte slide set
    setQuitHandler(leaveProgram); // as the program does at start-up
    // The exit happens in a child process, and gtest matches only its standard error, so standard
    // output is redirected there first.
    EXPECT_EXIT(
        {
            ::dup2(2, 1);
            allocateBuffers();
        },
        ::testing::ExitedWithCode(2), "Failed to allocate memory\n");
}

} // namespace
