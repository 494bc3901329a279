// lumora-slides page: one HTML file holding a player, the quiz and its info
// file, nothing fetched; and the faults it refuses, each with its reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "pipeline/sha256.h"

#include "support/replay.h"
#include "support/slide_fixture.h"

namespace {

namespace fs = std::filesystem;

// A stand-in player: a page naming its two scripts, one of which holds a
// "</script" that must not end its element once inline.
void writePlayer(const std::string& dir) {
    fs::create_directories(dir);
    // Turns text into the bytes writeFile takes; the string's own length counts, so zero bytes
    // inside it are kept.
    auto put = [&](const char* name, const std::string& text) {
        writeFile(dir + "/" + name, std::vector<uint8_t>(text.begin(), text.end()));
    };
    // Both scripts are named by src, which the page command has to replace with the scripts' text,
    // in the same order.
    put("index.html", "<html><body><canvas id=\"screen\"></canvas>\n<script src=\"lumora.js\"></script>\n"
                      "<script src=\"page.js\"></script>\n</body></html>\n");
    // Copied as it stands into an inline script, this string would end the element in the middle
    // of the statement, because an HTML parser looks for the end tag without regard to JavaScript
    // quotes.
    put("lumora.js", "var program = '</script>';\n");
    put("page.js", "var page = 1;\n");
    // A WebAssembly header and nothing more. The length 8 is given because the text starts with a
    // zero byte, at which a plain C string would end.
    put("lumora.wasm", std::string("\0asm\1\0\0\0", 8));
}

TEST(SlidesPage, EmbedsThePlayerTheQuizAndItsInfoFile) {
    std::string dir = quizDirectory("slides_page");
    writePlayer(dir + "/player");
    RunResult made = tool({"page", "QUIZ.LUM", "-o", "quiz.html", "--player", "player"}, dir);
    ASSERT_EQ(made.status, 0) << made.err;
    std::string html = textOf(dir + "/quiz.html");
    EXPECT_EQ(html.find("src="), std::string::npos) << "nothing may be fetched";
    // In a JavaScript string "\/" means the same as "/", so the program keeps its value while the
    // HTML parser no longer sees an end tag.
    EXPECT_NE(html.find("<script>var program = '<\\/script>';\n</script>"), std::string::npos);
    EXPECT_NE(html.find("<script>var page = 1;\n</script>"), std::string::npos);
    // The eight bytes of lumora.wasm in base64: two groups of three and one of two, so 12
    // characters with one "=" at the end.
    EXPECT_NE(html.find("name: \"QUIZ.LUM\", wasm: \"AGFzbQEAAAA=\""), std::string::npos);
    // The quiz starts with "LOAR\0Test Quiz", the info file with "Slide 1 line 1".
    EXPECT_NE(html.find("quiz: \"TE9BUgBUZXN0IFF1aXo"), std::string::npos);
    // Fourteen known bytes fix 18 base64 characters. The 19th also carries the top two bits of the
    // next byte, so the text stops there, and matches while that byte is below 64.
    EXPECT_NE(html.find("info: \"U2xpZGUgMSBsaW5lIDE"), std::string::npos);

    // The info file is optional. Without it the page is still made, over the earlier quiz.html,
    // and holds null in place of the text.
    fs::remove(dir + "/QUIZ.LUM.INF");
    ASSERT_EQ(tool({"page", "QUIZ.LUM", "-o", "quiz.html", "--player", "player"}, dir).status, 0);
    EXPECT_NE(textOf(dir + "/quiz.html").find("info: null"), std::string::npos);
}

TEST(SlidesPage, RefusesWhatItCannotPlay) {
    std::string dir = quizDirectory("slides_page_faults");
    writePlayer(dir + "/player");
    writeFile(dir + "/letter.txt", {'D', 'e', 'a', 'r', '\n'});
    // This folder exists but has no index.html, which tells a missing player from one that is
    // there but unusable.
    fs::create_directories(dir + "/bare");
    writePlayer(dir + "/plain");
    // All the player's other files stay; only the page is replaced, by one that names no scripts.
    writeFile(dir + "/plain/index.html", {'<', 'p', '>', '\n'});
    struct Fault {
        std::vector<std::string> arguments;
        // 1 when a file or folder is at fault, 2 when the command line itself is incomplete.
        int status;
        std::string message; // a part of standard error
    };
    const std::vector<Fault> faults = {
        {{"page", "MISSING.LUM", "-o", "out.html", "--player", "player"}, 1, "\"MISSING.LUM\": no such file"},
        {{"page", "letter.txt", "-o", "out.html", "--player", "player"}, 1, "\"letter.txt\": not a slide file"},
        {{"page", "QUIZ.LUM", "-o", "out.html", "--player", "bare"}, 1, "\"bare/index.html\": cannot read the web player"},
        {{"page", "QUIZ.LUM", "-o", "out.html", "--player", "plain"}, 1, "\"plain/index.html\": not a Lumora player"},
        {{"page", "QUIZ.LUM", "-o", "no/such/dir/out.html", "--player", "player"}, 1, "cannot write"},
        {{"page", "QUIZ.LUM"}, 2, "usage:"},
        {{"page", "-o", "out.html"}, 2, "usage:"},
    };
    for (const Fault& fault : faults) {
        RunResult run = tool(fault.arguments, dir);
        EXPECT_EQ(run.status, fault.status) << fault.message;
        EXPECT_NE(run.err.find(fault.message), std::string::npos) << run.err;
    }
    // None of the refused commands may leave a page behind, whichever stage it failed at.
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
        // The quiz lies in a directory of its own, apart from the root, so a player cannot be
        // found by way of the working directory.
        std::string root = scratchDirectory("page_lookup"), here = quizDirectory("page_lookup_quiz", {}, false);
        fs::create_directories(root + "/" + c.program);
        // The program is copied because the search starts from the folder it runs in. copy_file
        // throws when the target exists, so every case needs a root without an earlier copy.
        fs::copy_file(buildPath("lumora-slides"), root + "/" + c.program + "/lumora-slides");
        for (const std::string& folder : c.players) {
            writePlayer(root + "/" + folder);
            // Where two players are present, this mark in page.js tells which of them went into
            // the page.
            std::string marked = "var page = '" + folder + "';\n";
            writeFile(root + "/" + folder + "/page.js", std::vector<uint8_t>(marked.begin(), marked.end()));
        }
        // writePlayer has just made this folder in the last case; removing it leaves its parent,
        // usr/share/lumora, standing. In the other cases there is nothing to remove, which
        // remove_all accepts.
        fs::remove_all(root + "/usr/share/lumora/quizzes"); // the data folder alone, with no web/
        std::vector<std::string> arguments = {"page", "QUIZ.LUM", "-o", "quiz.html"};
        if (!c.chosen.empty()) arguments.insert(arguments.end(), {"--player", root + "/" + c.chosen});
        // Runs the copy by its full path; the tool in the build folder would find its own player
        // instead.
        RunResult run = runProgram(root + "/" + c.program + "/lumora-slides", arguments, here);
        if (c.played.empty()) {
            EXPECT_EQ(run.status, 1) << c.name;
            // The data folder exists here, so the message has to name the page expected inside it.
            EXPECT_EQ(run.err, "lumora-slides: \"" + root + "/usr/share/lumora/web/index.html\": cannot read the web player; "
                               "--player DIR names the folder that holds it (in the source tree, scripts/build-web.sh "
                               "builds it into build-web/)\n") << c.name;
        } else {
            ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
            EXPECT_EQ(run.out, "lumora-slides: wrote \"quiz.html\": one page that plays \"QUIZ.LUM\" in any browser, "
                               "even from a mail\n") << c.name;
            EXPECT_NE(textOf(here + "/quiz.html").find("var page = '" + c.played + "';"), std::string::npos) << c.name;
        }
    }
}

std::string hex(const std::array<uint8_t, 32>& digest) {
    std::string out;
    for (uint8_t byte : digest) {
        // Two digits and the terminating zero that snprintf writes.
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", byte);
        out += pair;
    }
    return out;
}

std::string base64(const std::array<uint8_t, 32>& digest) {
    static const char Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < digest.size(); i += 3) {
        // Three bytes make one 24-bit group, and bytes past the end count as 0. A digest of 32
        // bytes gives ten full groups and one of two bytes.
        uint32_t group = uint32_t(digest[i]) << 16 | (i + 1 < digest.size() ? uint32_t(digest[i + 1]) << 8 : 0) |
                         (i + 2 < digest.size() ? digest[i + 2] : 0);
        out += Digits[group >> 18 & 63];
        out += Digits[group >> 12 & 63];
        // The last group starts at i = 30: byte 31 exists, so this is a digit, and byte 32 does
        // not, so the next is "=". The result has 44 characters.
        out += i + 1 < digest.size() ? Digits[group >> 6 & 63] : '=';
        out += i + 2 < digest.size() ? Digits[group & 63] : '=';
    }
    return out;
}

// The published digests: one block, the padding spilling into a second, many blocks.
TEST(SlidesPage, Sha256GivesThePublishedDigests) {
    const struct {
        std::string text;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    // The third text has 56 bytes; with the 0x80 byte and the 8-byte length that is 65, one more
    // than a block of 64. A million letters are exactly 15625 blocks, so their padding fills a
    // block of its own.
    for (const auto& known : cases) EXPECT_EQ(hex(sha256(known.text)), known.digest) << known.text.size();
}

// Under its own Content-Security-Policy the page runs its inline scripts and
// style, each named by its digest, and nothing else: no 'unsafe-inline'.
TEST(SlidesPage, ItsPolicyAllowsItsOwnInlinePartsAlone) {
    std::string dir = quizDirectory("slides_page_policy");
    writePlayer(dir + "/player");
    auto put = [&](const char* name, const std::string& text) {
        writeFile(dir + "/player/" + name, std::vector<uint8_t>(text.begin(), text.end()));
    };
    // Replaces the page from writePlayer by one that also has a stylesheet and an icon; the
    // scripts and lumora.wasm stay as they were.
    put("index.html", "<html><head><link rel=\"icon\" href=\"favicon.svg\" type=\"image/svg+xml\">"
                      "<link rel=\"stylesheet\" href=\"page.css\"></head><body>\n<script src=\"lumora.js\"></script>\n"
                      "<script src=\"page.js\"></script>\n</body></html>\n");
    put("page.css", "body { color: #eee; }\n");
    put("favicon.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
    RunResult made = tool({"page", "QUIZ.LUM", "-o", "quiz.html", "--player", "player"}, dir);
    ASSERT_EQ(made.status, 0) << made.err;
    std::string html = textOf(dir + "/quiz.html");
    std::smatch policy;
    // The pattern wants the policy directly after the head tag, because a policy in a meta element
    // does not cover what stands before it.
    ASSERT_TRUE(std::regex_search(html, policy, std::regex("<head>\n<meta http-equiv=\"Content-Security-Policy\" "
                                                           "content=\"([^\"]*)\">")));
    const std::string rules = policy[1];
    EXPECT_EQ(rules.find("unsafe-inline"), std::string::npos);
    // rfind with position 0 compares the beginning only. All sources are off by default, and
    // scripts are then allowed by digest.
    EXPECT_EQ(rules.rfind("default-src 'none'; script-src 'sha256-", 0), 0u) << rules;
    EXPECT_NE(html.find("<style>body { color: #eee; }\n</style>"), std::string::npos);
    // The icon cannot be an inline element, so it is held in its link as a data address.
    EXPECT_NE(html.find("href=\"data:image/svg+xml;base64,"), std::string::npos);
    EXPECT_EQ(html.find("favicon.svg"), std::string::npos) << "nothing may be fetched";
    int parts = 0;
    for (const std::string kind : {"script", "style"}) {
        const std::string open = "<" + kind + ">", close = "</" + kind + ">";
        for (size_t at = html.find(open); at != std::string::npos; at = html.find(open, at)) {
            size_t end = html.find(close, at);
            ASSERT_NE(end, std::string::npos);
            // The digest covers exactly the text between the tags, line breaks included, as a
            // browser computes it. One newline more or less would give another digest and the part
            // would be blocked.
            std::string body = html.substr(at + open.size(), end - at - open.size());
            std::string source = "'sha256-" + base64(sha256(body)) + "'";
            // A style's digest has to follow "style-src " directly, so one listed among the script
            // sources does not count. For scripts it is enough that the digest is in the policy.
            EXPECT_NE(rules.find((kind == "style" ? "style-src " : "") + source), std::string::npos) << body.substr(0, 60);
            ++parts;
            // Going on from the end tag keeps the search from finding the same element again.
            at = end;
        }
    }
    // Without this count the loop would pass on a page where it found no elements at all.
    EXPECT_EQ(parts, 4); // the quiz's data, the program, the page's script, its style
}

} // namespace
