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

// Without --player, the player is the build tree's build-web/ beside the
// tool's build folder, else web/ in the data folder installed beside the tool.
TEST(SlidesPage, FindsThePlayerAsTheGameFindsItsData) {
    const struct {
        const char* name;
        std::string program;              // the tool's folder, in a scratch root
        std::vector<std::string> players; // folders holding a player whose page.js names its folder
        std::string chosen;               // --player, in the root; "" for none
        std::string played;               // the player the page holds; "" when it fails
    } cases[] = {
        {"a build tree", "build", {"build-web", "share/lumora/web"}, "", "build-web"},
        {"an installation", "usr/bin", {"usr/share/lumora/web", "build-web"}, "", "usr/share/lumora/web"},
        {"--player comes first", "usr/bin", {"usr/share/lumora/web", "mine"}, "mine", "mine"},
        {"an installation without its player", "usr/bin", {"usr/share/lumora/quizzes"}, "", ""},
    };
    for (const auto& c : cases) {
        std::string root = scratchDirectory("page_lookup"), here = quizDirectory("page_lookup_quiz", {}, false);
        fs::create_directories(root + "/" + c.program);
        fs::copy_file(buildPath("lumora-slides"), root + "/" + c.program + "/lumora-slides");
        for (const std::string& folder : c.players) {
            writePlayer(root + "/" + folder);
            std::string marked = "var page = '" + folder + "';\n";
            writeFile(root + "/" + folder + "/page.js", std::vector<uint8_t>(marked.begin(), marked.end()));
        }
        fs::remove_all(root + "/usr/share/lumora/quizzes"); // the data folder alone, with no web/
        std::vector<std::string> arguments = {"page", "QUIZ.LUM", "-o", "quiz.html"};
        if (!c.chosen.empty()) arguments.insert(arguments.end(), {"--player", root + "/" + c.chosen});
        RunResult run = runProgram(root + "/" + c.program + "/lumora-slides", arguments, here);
        if (c.played.empty()) {
            EXPECT_EQ(run.status, 1) << c.name;
            EXPECT_EQ(run.err, "lumora-slides: " + root + "/usr/share/lumora/web/index.html: cannot read the web player; "
                               "--player DIR names the folder that holds it (in the source tree, scripts/build-web.sh "
                               "builds it into build-web/)\n") << c.name;
        } else {
            ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
            EXPECT_NE(textOf(here + "/quiz.html").find("var page = '" + c.played + "';"), std::string::npos) << c.name;
        }
    }
}

} // namespace
