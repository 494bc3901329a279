// The programs' own options: --help and --version answer and end with status
// 0; every other command line is as before (the quiz's usage text and status 1
// for a wrong number of arguments; the replay's usage error, status 4).
#include <gtest/gtest.h>

#include <regex>

#include "support/replay.h"

namespace {

const std::string Usage =
    "Error ... Slide file not specified\n\n USAGE :\n-------\n\nLUMORA11 [Slide File]\n\n\n";

struct OptionCase {
    const char* program;
    std::vector<std::string> arguments;
    int status;
    const char* output; // a pattern for the whole of standard output
};

const OptionCase Cases[] = {
    {"lumora", {"--help"}, 0, "Usage: lumora \\[--each-picture-once\\] SLIDEFILE\n[^]*ESC +at any choice: leave\n[^]*SMALL\\.FNT [^]*"
                              "The data folder: \"/[^\n]*\"\n"}, // the build's: its own folder (install_tree checks share/lumora)
    {"lumora", {"--version"}, 0, "lumora [0-9]+\\.[0-9]+\n"},
    {"lumora", {"--help", "QUIZ.LUM"}, 1, nullptr},
    {"lumora", {"--version", "--help"}, 1, nullptr},
    {"lumora", {}, 1, nullptr},
    {"lumora", {"--each-picture-once"}, 1, nullptr},
    {"lumora", {"--each-picture-once", "QUIZ.LUM", "MORE.LUM"}, 1, nullptr},
    {"lumora", {"QUIZ.LUM", "--each-picture-once"}, 1, nullptr},
    {"lumora-replay", {"--help"}, 0, "usage: lumora-replay [^]*snap FILE[^]*Exit status[^]*"},
    {"lumora-replay", {"--no-mouse", "--version"}, 0, "lumora-replay [0-9]+\\.[0-9]+\n"},
    {"lumora-replay", {}, 4, ""},
    {"lumora-replay", {"--helpme"}, 4, ""},
};

TEST(Options, HelpAndVersionAnswerAndEveryOtherCommandLineIsAsBefore) {
    std::string dir = scratchDirectory("options");
    for (const OptionCase& c : Cases) {
        RunResult run = runProgram(buildPath(c.program), c.arguments, dir, 30);
        std::string name = std::string(c.program) + " with " + std::to_string(c.arguments.size()) + " arguments" +
                           (c.arguments.empty() ? "" : ", first " + c.arguments[0]);
        EXPECT_EQ(run.status, c.status) << name << "\n" << run.err;
        if (c.output == nullptr) {
            EXPECT_EQ(run.out, Usage) << name;
        } else {
            EXPECT_TRUE(std::regex_match(run.out, std::regex(c.output))) << name << "\n" << run.out;
        }
    }
}

// The replay runs the program as `lumora ARG ...` would: its options too.
TEST(Options, TheReplayedProgramAnswersItsOptions) {
    std::string dir = scratchDirectory("options_replay");
    RunResult help = runReplay("", {"--help"}, dir), version = runReplay("", {"--version"}, dir);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, runProgram(buildPath("lumora"), {"--help"}, dir).out);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, runProgram(buildPath("lumora"), {"--version"}, dir).out);
}

} // namespace
