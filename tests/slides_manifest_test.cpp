// lumora-slides manifests: every mistake is refused with the file and line.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "manifest.h"
#include "support/replay.h"
#include "support/slide_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// Line 1 the title; slide i (0..19) on lines 2 + 3i to 4 + 3i.
Lines goodLines() {
    Lines lines = {"title Quiz"};
    for (int i = 1; i <= 20; ++i) {
        lines.push_back("slide p" + std::to_string(i) + ".png");
        lines.push_back("name Name " + std::to_string(i));
        lines.push_back("info Line " + std::to_string(i));
    }
    return lines;
}

int slideLine(int slide) { return 2 + 3 * (slide - 1); }

std::string joined(const Lines& lines, const char* end = "\n") {
    std::string text;
    for (const std::string& line : lines) text += line + end;
    return text;
}

std::string writeManifest(const std::string& dir, const std::string& text) {
    std::string path = dir + "/manifest.txt";
    writeFile(path, std::vector<uint8_t>(text.begin(), text.end()));
    return path;
}

struct BadManifest {
    const char* what;
    std::function<void(Lines&)> change;
    int line;
    const char* message;
};

TEST(SlidesManifest, EveryMistakeNamesFileAndLine) {
    auto at = [](int line, std::string text) { return [=](Lines& l) { l[static_cast<size_t>(line - 1)] = text; }; };
    auto drop = [](int line) { return [=](Lines& l) { l.erase(l.begin() + line - 1); }; };
    auto insert = [](int line, std::string text) { return [=](Lines& l) { l.insert(l.begin() + line - 1, text); }; };
    const std::vector<BadManifest> cases = {
        {"no title", drop(1), 60, "no title"},
        {"title too long", at(1, "title " + std::string(30, 'T')), 1, "title \"TTTTTTTTTTTTTTTTTTTTTTTTTTTTTT\": 30 bytes long, at most 29 fit"},
        {"title not ASCII", at(1, "title Caf\xC3\xA9"), 1, "byte 0xC3 at position 4 is not printable ASCII"},
        {"title with a tab", at(1, "title A\tB"), 1, "byte 0x09 at position 2"},
        {"empty title", at(1, "title"), 1, "title is empty"},
        {"second title", insert(2, "title Again"), 2, "a second title (the first is on line 1)"},
        {"title after a slide", [](Lines& l) { l.erase(l.begin()); l.insert(l.begin() + 3, "title Late"); }, 4, "the title comes before the first slide"},
        {"unknown keyword", at(3, "nam Name 1"), 3, "unknown keyword \"nam\" (expected title, slide, name or info)"},
        {"name before a slide", insert(2, "name Early"), 2, "name before the first slide"},
        {"info before a slide", insert(2, "info Early"), 2, "info before the first slide"},
        {"name too long", at(slideLine(4) + 1, "name " + std::string(32, 'n')), slideLine(4) + 1, "32 bytes long, at most 31 fit"},
        {"empty name", at(slideLine(2) + 1, "name"), slideLine(2) + 1, "name is empty"},
        {"second name", insert(slideLine(2) + 2, "name Other"), slideLine(2) + 2, "a second name for slide 2"},
        {"names equal but for case", at(slideLine(5) + 1, "name NAME 1"), slideLine(5) + 1, "name \"NAME 1\" is already slide 1's (line 2)"},
        {"slide without a name", drop(slideLine(3) + 1), slideLine(3), "slide 3 has no name"},
        {"last slide without a name", drop(slideLine(20) + 1), slideLine(20), "slide 20 has no name"},
        {"slide without a picture", at(slideLine(6), "slide"), slideLine(6), "slide needs a picture file"},
        {"19 slides", [](Lines& l) { l.resize(l.size() - 3); }, 58, "19 slides; a quiz has exactly 20"},
        {"21 slides", [](Lines& l) { l.push_back("slide extra.png"); }, 62, "a 21st slide; a quiz has exactly 20"},
        {"seven info lines", [](Lines& l) { l.insert(l.begin() + 4, 6, "info More"); }, 10, "a 7th info line; a slide has at most 6"},
        {"info line too long", at(slideLine(7) + 2, "info " + std::string(28, 'i')), slideLine(7) + 2, "28 bytes long, at most 27 fit"},
        {"info line with a control byte", at(slideLine(8) + 2, "info Bell\x07"), slideLine(8) + 2, "byte 0x07 at position 5"},
    };
    std::string dir = scratchDirectory("SlidesManifestMistakes");
    for (const BadManifest& bad : cases) {
        Lines lines = goodLines();
        bad.change(lines);
        std::string path = writeManifest(dir, joined(lines));
        Manifest manifest;
        std::string error;
        EXPECT_FALSE(readManifest(path, manifest, error)) << bad.what;
        std::string where = path + ":" + std::to_string(bad.line) + ": ";
        EXPECT_EQ(error.rfind(where, 0), 0u) << bad.what << ": " << error;
        EXPECT_NE(error.find(bad.message), std::string::npos) << bad.what << ": " << error;
    }
}

TEST(SlidesManifest, LimitsCommentsAndLineEndsAreAccepted) {
    Lines lines = goodLines();
    lines[0] = "title " + std::string(29, 'T');
    lines[2] = "  name " + std::string(31, 'n');  // indented keyword
    lines[3] = "info " + std::string(27, '~'); // the last printable character
    lines.insert(lines.begin() + 4, {"", "# a comment", "info", "info   spaced  "});
    std::string dir = scratchDirectory("SlidesManifestAccepted");
    Manifest manifest;
    std::string error;
    ASSERT_TRUE(readManifest(writeManifest(dir, joined(lines, "\r\n")), manifest, error)) << error;
    EXPECT_EQ(manifest.title, std::string(29, 'T'));
    EXPECT_EQ(manifest.slides[0].name, std::string(31, 'n'));
    EXPECT_EQ(manifest.slides[0].info, (Lines{std::string(27, '~'), "", "  spaced  "}));
    EXPECT_EQ(manifest.slides[19].line, slideLine(20) + 4);
    EXPECT_TRUE(manifest.hasInfo);
    EXPECT_EQ(picturePath(manifest, manifest.slides[1]), dir + "/p2.png");
}

TEST(SlidesManifest, TheToolReportsMistakesAndMissingPictures) {
    std::string dir = scratchDirectory("SlidesManifestTool");
    Lines lines = goodLines();
    lines[5] = "name Name 1"; // slide 2
    writeManifest(dir, joined(lines));
    RunResult run = runProgram(buildPath("lumora-slides"), {"make", "manifest.txt", "-o", "QUIZ.LUM"}, dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "lumora-slides: manifest.txt:6: name \"Name 1\" is already slide 1's (line 2); names must differ\n");

    writeManifest(dir, joined(goodLines())); // valid, but p1.png does not exist
    run = runProgram(buildPath("lumora-slides"), {"make", dir + "/manifest.txt", "-o", "QUIZ.LUM"}, dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "lumora-slides: " + dir + "/manifest.txt:2: p1.png: no such picture file\n");
    EXPECT_FALSE(std::filesystem::exists(dir + "/QUIZ.LUM"));

    run = runProgram(buildPath("lumora-slides"), {"make", "missing.txt", "-o", "QUIZ.LUM"}, dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "lumora-slides: missing.txt: cannot read the manifest\n");
}

} // namespace
