// Start-up and shutdown as a player sees them on the console: usage, loading,
// errors, exit statuses and the closing text.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "support/console_texts.h"
#include "support/replay.h"
#include "support/slide_fixture.h"

namespace {

const std::string Usage =
    "Error ... Slide file not specified\n\n USAGE :\n-------\n\nLUMORA11 [Slide File]\n\n\n";

TEST(Startup, WrongArgumentCountShowsUsage) {
    std::string dir = scratchDirectory("usage");
    for (const auto& arguments : {std::vector<std::string>{}, std::vector<std::string>{"A.LUM", "B.LUM"}}) {
        RunResult run = runReplay("", arguments, dir);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, Usage);
    }
}

TEST(Startup, FontIsReadBeforeTheSlideFile) {
    std::string dir = quizDirectory("nofont");
    std::filesystem::remove(dir + "/SMALL.FNT");
    // A copy of the program alone in its folder, as the build's own finds the font beside it.
    std::string alone = scratchDirectory("nofont_program");
    std::filesystem::copy_file(buildPath("lumora-replay"), alone + "/lumora-replay");
    writeFile(dir + "/replay.script", {});
    RunResult run = runProgram(alone + "/lumora-replay", {"replay.script", "QUIZ.LUM"}, dir);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, FontMissing);
}

TEST(Startup, MissingSlideFileIsReportedOnTheLoadingLine) {
    std::string dir = quizDirectory("noslides");
    RunResult run = runReplay("", {"ABSENT.LUM"}, dir);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, NotFound);
}

struct MagicCase {
    const char* name;
    std::vector<uint8_t> head;
    bool isSlideFile;
};

TEST(Startup, MagicMustBeExact) {
    const MagicCase cases[] = {
        {"exact", {'L', 'O', 'A', 'R', 0}, true},
        {"lower case", {'l', 'o', 'a', 'r', 0}, false},
        {"non-zero fifth byte", {'L', 'O', 'A', 'R', 1}, false},
        {"shorter than the magic", {'L', 'O', 'A'}, false},
    };
    std::string dir = quizDirectory("magic");
    for (const MagicCase& c : cases) {
        std::vector<uint8_t> file = SlideFixture{}.bytes();
        if (c.head.size() < 5) file.resize(c.head.size());
        std::copy(c.head.begin(), c.head.end(), file.begin());
        writeFile(dir + "/QUIZ.LUM", file);
        RunResult run = runReplay("", {"QUIZ.LUM"}, dir);
        if (c.isSlideFile) {
            EXPECT_EQ(run.out, Loaded) << c.name;
            EXPECT_EQ(run.status, 3) << c.name; // loaded, then the empty script is used up
            EXPECT_EQ(run.err.find("lumora-slides"), std::string::npos) << c.name;
        } else {
            EXPECT_EQ(run.out, NotSlideFile) << c.name;
            EXPECT_EQ(run.status, 2) << c.name;
            // One more line, on standard error only: how quizzes are made.
            EXPECT_EQ(run.err, "lumora: quizzes are made with lumora-slides make; see lumora-slides --help\n") << c.name;
        }
    }
}

TEST(Startup, FileSizeDecidesOnlyTheWarning) {
    const size_t full = 35 + 20 * 16800;
    struct SizeCase {
        size_t bytes;
        const char* warning; // expected on standard error, or nullptr
    } cases[] = {
        {full, nullptr},
        {full + 999, nullptr},
        {35 + 3 * 16800 + 100, "holds 3 complete slides of 20"},
        {20, "holds 0 complete slides of 20"},
    };
    std::string dir = quizDirectory("sizes");
    for (const SizeCase& c : cases) {
        std::vector<uint8_t> file = SlideFixture{}.bytes();
        file.resize(c.bytes, 0xAA);
        writeFile(dir + "/QUIZ.LUM", file);
        RunResult run = runReplay("", {"QUIZ.LUM"}, dir);
        EXPECT_EQ(run.out, Loaded) << c.bytes;
        EXPECT_EQ(run.status, 3) << c.bytes;
        if (c.warning) {
            EXPECT_NE(run.err.find(c.warning), std::string::npos) << run.err;
        } else {
            EXPECT_EQ(run.err.find("warning"), std::string::npos) << run.err;
        }
    }
}

// Run as root, the program runs as an unprivileged user, who may not reach the
// build tree (a clone in root's own home): everything it needs, the program
// too, goes into a folder in /tmp that anybody can reach.
TEST(Startup, ReadOnlySlideFileLoads) {
    std::string dir = scratchDirectory("readonly", "/tmp");
    std::filesystem::copy_file(buildPath("lumora-replay"), dir + "/lumora-replay");
    ::chmod((dir + "/lumora-replay").c_str(), 0755);
    std::filesystem::copy_file(buildPath("SMALL.FNT"), dir + "/SMALL.FNT");
    writeFile(dir + "/QUIZ.LUM", SlideFixture{}.bytes());
    writeFile(dir + "/QUIZ.LUM.INF", infoFixtureBytes());
    ::chmod(dir.c_str(), 0755);
    ::chmod((dir + "/QUIZ.LUM").c_str(), 0444);
    ::chmod((dir + "/QUIZ.LUM.INF").c_str(), 0444);
    ::chmod((dir + "/SMALL.FNT").c_str(), 0444);
    std::string script = dir + "/replay.script";
    writeFile(script, {});
    ::chmod(script.c_str(), 0444);
    RunResult run = runProgram(dir + "/lumora-replay", {script, "QUIZ.LUM"}, dir, 60, true);
    EXPECT_EQ(run.out, Loaded);
    EXPECT_EQ(run.status, 3);
}

// ESC at the first choice, then any key at the closing text.
TEST(Startup, UserQuitShowsTheClosingTextAndScrollsItAway) {
    std::string dir = quizDirectory("closing");
    RunResult run = runReplay("key F1\nwait 600\nkey ESC\nwait 20\nkey F5\nwait 200\n", {"QUIZ.LUM"}, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.out.rfind(Loaded, 0), 0u);
    std::string closing = run.out.substr(Loaded.size());
    const std::string head = "                            Lumora\n"
                             "                          ------------------\n\n"
                             "Well ! how did you score ?\n\n";
    EXPECT_EQ(closing.rfind(head, 0), 0u) << closing;
    const std::string prompt = "                            Press any key for DOS";
    size_t at = closing.find(prompt);
    ASSERT_NE(at, std::string::npos);
    std::string notice = closing.substr(head.size(), at - head.size());
    EXPECT_EQ(std::count(notice.begin(), notice.end(), '\n'), 19);
    const std::string bye = "                                Bye for now !\n";
    EXPECT_EQ(closing.substr(at + prompt.size()), std::string(11, '\n') + bye + std::string(25, '\n'));
}

} // namespace
