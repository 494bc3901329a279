// Every program names a file or folder one way: in double quotes, with a
// control character shown as an escape, so a hostile name cannot send the
// terminal a command and a name with spaces is plain to see.
#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

#include "shared/shown_text.h"
#include "support/replay.h"
#include "support/slide_fixture.h"

namespace {

namespace fs = std::filesystem;

// Control characters and bytes that are not valid UTF-8 become \x and two hex digits, while valid
// letters beyond ASCII pass unchanged. Quotes and backslashes get a backslash in front, so a name
// that really holds the four characters \x1b cannot be taken for one with an escape character. The
// C1 control is valid UTF-8 but is still escaped, byte by byte. Its literal is split because the
// hex escape would otherwise take in the 2 that follows.
TEST(QuotedPaths, ANameIsQuotedWithWhatItHoldsShown) {
    const struct {
        const char* name;
        std::string path, shown;
    } cases[] = {
        {"plain", "QUIZ.LUM", "\"QUIZ.LUM\""},
        {"spaces and a folder", "my photos/p 1.jpg", "\"my photos/p 1.jpg\""},
        {"a terminal command", "a\x1b[2Jb.LUM", "\"a\\x1b[2Jb.LUM\""},
        {"a line break", "two\nlines", "\"two\\x0alines\""},
        {"a quote of its own", "say \"hi\".LUM", "\"say \\\"hi\\\".LUM\""},
        {"a backslash of its own", "a\\x1b.LUM", "\"a\\\\x1b.LUM\""},
        {"letters beyond ASCII", "M\xC3\xBCller.jpg", "\"M\xC3\xBCller.jpg\""},
        {"a byte that is not UTF-8", "caf\xE9.jpg", "\"caf\\xe9.jpg\""},
        {"a C1 control", "a\xC2\x9B" "2J", "\"a\\xc2\\x9b2J\""},
    };
    for (const auto& c : cases) EXPECT_EQ(quotedPath(c.path), c.shown) << c.name;
}

// A name with a space and a control character, as a file or a folder that
// is not there, or a folder where a file was wanted.
const std::string Odd = "odd name\x1b[2J";
// The closing quote is left off on purpose: each use adds the rest of the name, such as .LUM, and
// then the quote.
const std::string OddShown = "\"odd name\\x1b[2J";

// One command line and what it must answer. File names in the arguments are relative to the
// scratch folder that the programs run in.
struct Case {
    std::string program;
    std::vector<std::string> arguments;
    int status;
    std::string says; // its first line of output, standard output then error
};

// Sets up one folder with everything the command lines need, then runs each and compares its
// status and first line. Every case must fail over the file or folder named, so all its other
// inputs have to be good enough to get the program that far.
TEST(QuotedPaths, EveryProgramNamesAFileTheSameWay) {
    std::string dir = scratchDirectory("QuotedPaths");
    fs::create_directory(dir + "/" + Odd + ".dir");
    // A manifest with twenty pictures that all exist, so that make gets as far as writing its
    // result and fails there, on the folder given after -o.
    std::string whole = "title Odd\n";
    for (int i = 1; i <= 20; ++i) {
        writeFile(dir + "/p" + std::to_string(i) + ".bmp", greyBmp());
        whole += "slide p" + std::to_string(i) + ".bmp\nname Name " + std::to_string(i) + "\n";
    }
    writeFile(dir + "/manifest.txt", std::vector<uint8_t>(whole.begin(), whole.end()));
    // The manifest itself can be read, but the picture on its second line is not there, so the
    // message must give both the manifest's name with the line number and the picture's name.
    std::string manifest = "title Odd\nslide " + Odd + ".jpg\nname One\n";
    writeFile(dir + "/odd-picture.txt", std::vector<uint8_t>(manifest.begin(), manifest.end()));
    // A real quiz file serves as the wrong kind of thing too: the new command wants a folder and
    // is given this file.
    writeFile(dir + "/QUIZ.LUM", SlideFixture{}.bytes());
    // Nothing creates the first name, while the second is the folder made above. The shown forms
    // are written out by hand and not made with quotedPath, so a mistake in that function cannot
    // hide itself.
    const std::string missing = Odd + ".LUM", folder = Odd + ".dir";
    const std::string missingShown = OddShown + ".LUM\"", folderShown = OddShown + ".dir\"";
    const Case cases[] = {
        {"lumora-slides", {"check", missing}, 1, missingShown + ": no such file"},
        {"lumora-slides", {"check", folder}, 1, folderShown + ": it is a folder, not a file"},
        {"lumora-slides", {"make", missing, "-o", "Q.LUM"}, 1, "lumora-slides: " + missingShown + ": no such manifest"},
        {"lumora-slides", {"make", folder, "-o", "Q.LUM"}, 1, "lumora-slides: " + folderShown + ": it is a folder, not a manifest"},
        {"lumora-slides", {"make", "odd-picture.txt", "-o", "Q.LUM"}, 1,
         "lumora-slides: \"odd-picture.txt\" line 2: " + OddShown + ".jpg\": no such picture file"},
        {"lumora-slides", {"make", "manifest.txt", "-o", folder}, 1,
         "lumora-slides: cannot write the quiz to " + folderShown + ": it is a folder; name another file after -o"},
        {"lumora-slides", {"export", missing, "out"}, 1, "lumora-slides: " + missingShown + ": no such file"},
        {"lumora-slides", {"export", folder, "out"}, 1, "lumora-slides: " + folderShown + ": it is a folder, not a file"},
        {"lumora-slides", {"page", missing, "-o", "p.html"}, 1, "lumora-slides: " + missingShown + ": no such file"},
        {"lumora-slides", {"page", folder, "-o", "p.html"}, 1, "lumora-slides: " + folderShown + ": it is a folder, not a file"},
        {"lumora-slides", {"new", missing, "-o", "m.txt"}, 1, "lumora-slides: cannot read the folder " + missingShown + ": no such folder"},
        {"lumora-slides", {"new", "QUIZ.LUM", "-o", "m.txt"}, 1, "lumora-slides: cannot read the folder \"QUIZ.LUM\": it is not a folder"},
        {"lumora-slides", {"sheet", missing, "-o", "s.png"}, 1, "lumora-slides: " + missingShown + ": no such file"},
        {"lumora-slides", {"sheet", folder, "-o", "s.png"}, 1, "lumora-slides: " + folderShown + ": it is a folder, not a file"},
        {"lumora-replay", {missing}, 4, "lumora-replay: " + missingShown + ": cannot read the script"},
        {"lumora-replay", {folder}, 4, "lumora-replay: " + folderShown + ": it is a folder, not a script"},
        {"lumora-class", {"--no-browser", missing}, 1,
         "lumora-class: ERROR - SLIDE File not found: " + missingShown + "; name a quiz made with lumora-slides make"},
        {"lumora-class", {"--no-browser", folder}, 1,
         "lumora-class: " + folderShown + ": it is a folder, not a slide file; name a quiz made with lumora-slides make"},
    };
    for (const Case& c : cases) {
        std::string what = c.program + " " + c.arguments.front();
        RunResult run = runProgram(buildPath(c.program), c.arguments, dir, 30);
        EXPECT_EQ(run.status, c.status) << what;
        // Joining both streams lets one check serve programs that report on either. If there is no
        // line break, find gives npos and substr takes the whole text.
        std::string all = run.out + run.err;
        EXPECT_EQ(all.substr(0, all.find('\n')), c.says) << what;
        // This looks through all the output, not just the first line, so a later message that
        // repeats the name unescaped fails as well.
        EXPECT_EQ(all.find('\x1b'), std::string::npos) << what << ": the terminal got the name's escape";
    }
}

// A snap the replay cannot write is named as the script's other files are
// (a script's words hold no space).
TEST(QuotedPaths, TheReplayNamesASnapItCannotWrite) {
    std::string dir = quizDirectory("QuotedPathsSnap");
    // The snap goes into a folder that the test does not make, and the folder's name holds the
    // escape character. The snap command is the script's second line, which is the number the
    // message must give.
    RunResult run = runReplay("wait 40\nsnap no\x1b[2J/s.png\nwait 5\n", {"QUIZ.LUM"}, dir);
    // The message is searched for anywhere in the error output, since other lines may stand before
    // it. The line break at its end makes sure that nothing follows the quoted name.
    EXPECT_NE(run.err.find("lumora-replay: line 2: cannot write the snap \"no\\x1b[2J/s.png\"\n"), std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << run.err;
}

} // namespace
