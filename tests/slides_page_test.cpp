// lumora-slides page: one HTML file holding a player, the quiz and its info
// file, nothing fetched; and the faults it refuses, each with its reason.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/replay.h"
#include "support/slide_fixture.h"

namespace {

namespace fs = std::filesystem;

RunResult tool(const std::vector<std::string>& arguments, const std::string& dir) {
    return runProgram(buildPath("lumora-slides"), arguments, dir);
}

std::string textOf(const std::string& path) {
    std::vector<uint8_t> bytes = readFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// A stand-in player: a page naming its two scripts, one of which holds a
// "</script" that must not end its element once inline.
void writePlayer(const std::string& dir) {
    fs::create_directories(dir);
    auto put = [&](const char* name, const std::string& text) {
        writeFile(dir + "/" + name, std::vector<uint8_t>(text.begin(), text.end()));
    };
    put("index.html", "<html><body><canvas id=\"screen\"></canvas>\n<script src=\"lumora.js\"></script>\n"
                      "<script src=\"page.js\"></script>\n</body></html>\n");
    put("lumora.js", "var program = '</script>';\n");
    put("page.js", "var page = 1;\n");
    put("lumora.wasm", std::string("\0asm\1\0\0\0", 8));
}

TEST(SlidesPage, EmbedsThePlayerTheQuizAndItsInfoFile) {
    std::string dir = quizDirectory("slides_page");
    writePlayer(dir + "/player");
    RunResult made = tool({"page", "QUIZ.LUM", "-o", "quiz.html", "--player", "player"}, dir);
    ASSERT_EQ(made.status, 0) << made.err;
    std::string html = textOf(dir + "/quiz.html");
    EXPECT_EQ(html.find("src="), std::string::npos) << "nothing may be fetched";
    EXPECT_NE(html.find("<script>var program = '<\\/script>';\n</script>"), std::string::npos);
    EXPECT_NE(html.find("<script>var page = 1;\n</script>"), std::string::npos);
    EXPECT_NE(html.find("name: \"QUIZ.LUM\", wasm: \"AGFzbQEAAAA=\""), std::string::npos);
    // The quiz starts with "LOAR\0Test Quiz", the info file with "Slide 1 line 1".
    EXPECT_NE(html.find("quiz: \"TE9BUgBUZXN0IFF1aXo"), std::string::npos);
    EXPECT_NE(html.find("info: \"U2xpZGUgMSBsaW5lIDE"), std::string::npos);

    fs::remove(dir + "/QUIZ.LUM.INF");
    ASSERT_EQ(tool({"page", "QUIZ.LUM", "-o", "quiz.html", "--player", "player"}, dir).status, 0);
    EXPECT_NE(textOf(dir + "/quiz.html").find("info: null"), std::string::npos);
}

TEST(SlidesPage, RefusesWhatItCannotPlay) {
    std::string dir = quizDirectory("slides_page_faults");
    writePlayer(dir + "/player");
    writeFile(dir + "/letter.txt", {'D', 'e', 'a', 'r', '\n'});
    fs::create_directories(dir + "/bare");
    writePlayer(dir + "/plain");
    writeFile(dir + "/plain/index.html", {'<', 'p', '>', '\n'});
    struct Fault {
        std::vector<std::string> arguments;
        int status;
        std::string message; // a part of standard error
    };
    const std::vector<Fault> faults = {
        {{"page", "MISSING.LUM", "-o", "out.html", "--player", "player"}, 1, "MISSING.LUM: no such file"},
        {{"page", "letter.txt", "-o", "out.html", "--player", "player"}, 1, "letter.txt: not a slide file"},
        {{"page", "QUIZ.LUM", "-o", "out.html", "--player", "bare"}, 1, "bare/index.html: cannot read the web player"},
        {{"page", "QUIZ.LUM", "-o", "out.html", "--player", "plain"}, 1, "plain/index.html: not a Lumora player"},
        {{"page", "QUIZ.LUM", "-o", "no/such/dir/out.html", "--player", "player"}, 1, "cannot write"},
        {{"page", "QUIZ.LUM"}, 2, "usage:"},
        {{"page", "-o", "out.html"}, 2, "usage:"},
    };
    for (const Fault& fault : faults) {
        RunResult run = tool(fault.arguments, dir);
        EXPECT_EQ(run.status, fault.status) << fault.message;
        EXPECT_NE(run.err.find(fault.message), std::string::npos) << run.err;
    }
    EXPECT_FALSE(fs::exists(dir + "/out.html"));
}

} // namespace
