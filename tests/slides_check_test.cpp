// lumora-slides check and export on slide files made by hand: every fault is
// a finding, and export mends what a manifest cannot hold.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>

#include "data/quiz_format.h"
#include "support/replay.h"
#include "support/slide_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Starts from a slide file and an info file that check calls sound, damages copies of them in
// memory, writes them to a scratch folder and compares what the tool prints with the exact text
// expected. The table of check cases pairs each change with its findings, while the export test
// also makes a quiz again from the mended manifest and checks that one. The last test reads the
// built sample directly and measures its flags by counting pixels. Offsets come from shared
// helpers, but the byte counts written out in the messages must be kept in step with the format by
// hand.
struct BadFile {
    const char* what;
    // Changes the bytes before they are written to disk. If `info` is left empty, the case runs
    // without an info file.
    std::function<void(Bytes& file, Bytes& info)> change;
    // Keep them in the order in which check prints them, and never empty: the last entry also
    // decides the exit status, 0 for "sound" and 1 for anything else.
    std::vector<std::string> findings; // the lines check prints, after "\"QUIZ.LUM\": "
};

// Overwrites in place: it neither grows `bytes` nor adds a zero, so `at` plus the length must stay
// within the buffer. A caller that needs a terminator passes it inside the string, as
// std::string("SLIDE 3", 8) does with the zero that ends the literal; a plain literal relies on a
// zero already in the field.
void put(Bytes& bytes, size_t at, const std::string& text) { std::copy(text.begin(), text.end(), bytes.begin() + static_cast<long>(at)); }
// `slide` counts from 0 but the messages count from 1, so nameAt(4) damages what check calls slide
// 5.
size_t nameAt(size_t slide) { return recordOffset(slide) + SlideNameOffset; }

TEST(SlidesCheck, FindingsOnCraftedFiles) {
    // The sizes follow from the layout: 5 bytes of magic and 30 of title, then 20 records of 16800
    // bytes, 336035 in all. Cutting at recordOffset(2) + 10 leaves 35 + 2 * 16800 + 10 = 33645
    // bytes, so slides 3 to 20 are incomplete. Info text takes 6 lines of 28 bytes a slide, 168
    // bytes, so 20 slides need 3360 and 19 fill 3192.
    const std::vector<BadFile> cases = {
        {"sound", [](Bytes&, Bytes&) {}, {"sound"}},
        {"magic in lower case", [](Bytes& f, Bytes&) { put(f, 0, "loar"); },
         {"not a slide file: it does not begin with \"LOAR\" and a zero byte"}},
        {"magic without its zero", [](Bytes& f, Bytes&) { f[4] = ' '; },
         {"not a slide file: it does not begin with \"LOAR\" and a zero byte"}},
        {"shorter than the magic", [](Bytes& f, Bytes& i) { f.resize(3), i.clear(); },
         {"not a slide file: it does not begin with \"LOAR\" and a zero byte"}},
        {"truncated in the title", [](Bytes& f, Bytes& i) { f.resize(20), i.resize(InfoSetBytes); },
         {"truncated: 20 bytes, 336035 expected; the title and all slides are incomplete"}},
        {"truncated in slide 20", [](Bytes& f, Bytes&) { f.pop_back(); },
         {"truncated: 336034 bytes, 336035 expected; slide 20 is incomplete"}},
        {"truncated in slide 3", [](Bytes& f, Bytes&) { f.resize(recordOffset(2) + 10); },
         {"truncated: 33645 bytes, 336035 expected; slides 3 to 20 are incomplete"}},
        {"extra bytes", [](Bytes& f, Bytes&) { f.resize(f.size() + 7, 0); }, {"7 extra bytes after the 20th slide"}},
        {"title without terminator", [](Bytes& f, Bytes&) { put(f, 5, std::string(30, 'T')); },
         {"title: no zero byte within its 30 bytes"}},
        {"title not printable", [](Bytes& f, Bytes&) { f[7] = 0x07; },
         {"title \"Te\\x07t Quiz\": byte 0x07 at position 3 is not a printable character"}},
        {"letters of the code page", [](Bytes& f, Bytes&) { f[7] = 0xE9, f[nameAt(2)] = 0xA0; },
         {"note: the texts show \"\xC5\x81\" (0xA0) and \"\xC3\xA9\" (0xE9) as Lumora's letters; a quiz made with "
          "another program may have meant other letters by these bytes",
          "sound"}},
        {"name without terminator", [](Bytes& f, Bytes&) { put(f, nameAt(4), std::string(32, 'n')); },
         {"slide 5 name: no zero byte within its 32 bytes"}},
        {"name with a control byte", [](Bytes& f, Bytes&) { f[nameAt(6) + 1] = 0x1B; },
         {"slide 7 name \"S\\x1bide 7\": byte 0x1B at position 2 is not a printable character"}},
        {"names equal but for case", [](Bytes& f, Bytes&) { put(f, nameAt(11), std::string("SLIDE 3", 8)); },
         {"slide 3 and slide 12 have the same name \"Slide 3\" (letter case and spaces aside)"}},
        {"names the board shows alike", [](Bytes& f, Bytes&) { put(f, nameAt(13), std::string("slide  4 ", 10)); },
         {"slide 14 name \"slide  4 \": ends with a space",
          "slide 4 and slide 14 have the same name \"Slide 4\" (letter case and spaces aside)"}},
        {"name with two spaces", [](Bytes& f, Bytes&) { put(f, nameAt(2), std::string("Slide  3", 9)); },
         {"slide 3 name \"Slide  3\": has two spaces in a row"}},
        {"interface colours", [](Bytes& f, Bytes&) { f[recordOffset(8) + SlideImageOffset + 5] = 15, f[recordOffset(8) + SlideImageOffset + 99] = 0; },
         {"slide 9: 2 image pixels use the interface colours 0 to 15"}},
        {"palette above 63", [](Bytes& f, Bytes&) { f[recordOffset(1) + 3 * 200 + 1] = 64; },
         {"slide 2: 1 palette components above 63 in entries 16 to 255"}},
        {"info file truncated", [](Bytes&, Bytes& i) { i.resize(InfoSetBytes - 168); },
         {"info file truncated: 3192 bytes, 3360 expected",
          "warning: give slide 20 info lines like the other 19, or no slide any: the Info button or F1 on it shows an empty panel"}},
        {"info file too long", [](Bytes&, Bytes& i) { i.push_back(0); },
         {"info file has 1 extra bytes after the 20th slide's text"}},
        {"info line without terminator", [](Bytes&, Bytes& i) { put(i, infoLineOffset(3, 2), std::string(28, 'i')); },
         {"slide 4 info line 3: no zero byte within its 28 bytes"}},
        {"info line not printable", [](Bytes&, Bytes& i) { i[infoLineOffset(19, 5)] = 0x7F; },
         {"slide 20 info line 6 \"\\x7flide 20 line 6\": byte 0x7F at position 1 is not a printable character"}},
        {"texts wider than their places", [](Bytes& f, Bytes& i) {
             // All three texts leave room for a zero (30 characters in the 32 bytes of a name, 27
             // in the 28 of an info line), so width is the only fault. The 21 letters of the title
             // take 168 pixels, 8 each; 20 take 160, which is within 162.
             put(f, 5, std::string(21, 'T') + '\0'), put(f, nameAt(9), "Old wooden pier at golden hour"), put(i, infoLineOffset(2, 4), std::string(27, 'W'));
         },
         {"title \"" + std::string(21, 'T') + "\": too long for the title box of the menu and the score screen: \"" + std::string(20, 'T') + "\" fits (168 pixels wide, 162 fit)",
          "slide 10 name \"Old wooden pier at golden hour\": too long for a button: \"Old wooden pier at\" fits (141 pixels wide, 97 fit)",
          "slide 3 info line 5 \"" + std::string(27, 'W') + "\": too long for the side panel: \"" + std::string(19, 'W') + "\" fits (161 pixels wide, 136 fit)"}},
        {"several at once", [](Bytes& f, Bytes& i) { f.push_back(1), f[nameAt(0)] = 0x1F, i[infoLineOffset(0, 0) + 27] = 'x', put(i, infoLineOffset(0, 0), std::string(27, 'x')); },
         {"1 extra bytes after the 20th slide",
          "slide 1 name \"\\x1flide 1\": byte 0x1F at position 1 is not a printable character",
          "slide 1 info line 1: no zero byte within its 28 bytes"}},
    };
    // One folder serves all the cases, so each round must replace or remove what the round before
    // it wrote.
    std::string dir = scratchDirectory("SlidesCheck");
    for (const BadFile& bad : cases) {
        // Fresh copies for each case, or the damage would add up from one to the next.
        Bytes file = SlideFixture{}.bytes(), info = infoFixtureBytes();
        bad.change(file, info);
        writeFile(dir + "/QUIZ.LUM", file);
        // A case that clears `info` would otherwise be checked with the info file of an earlier
        // case. Removing a file that does not exist is no error, so the first round passes here
        // too.
        std::filesystem::remove(dir + "/QUIZ.LUM.INF");
        if (!info.empty()) writeFile(dir + "/QUIZ.LUM.INF", info);
        // Runs inside the folder with the bare name, because the findings quote the path as it was
        // given.
        RunResult run = tool({"check", "QUIZ.LUM"}, dir);
        std::string expected;
        for (const std::string& line : bad.findings) expected += "\"QUIZ.LUM\": " + line + "\n";
        // The whole output is compared, so an additional finding or another order fails as well.
        EXPECT_EQ(run.out, expected) << bad.what;
        // A note alone does not make a quiz faulty: the code page case prints its note, then
        // "sound", and has to return 0.
        EXPECT_EQ(run.status, bad.findings.back() == "sound" ? 0 : 1) << bad.what;
    }
    EXPECT_EQ(tool({"check", "NONE.LUM"}, dir).out, "\"NONE.LUM\": no such file\n");
}

// Puts a different fault into the title and into each of slides 2 to 6, so that one export has to
// mend them all, then makes a quiz from the result.
TEST(SlidesCheck, ExportMendsWhatAManifestCannotHold) {
    std::string dir = scratchDirectory("SlidesExportMends");
    Bytes file = SlideFixture{}.bytes(), info = infoFixtureBytes();
    put(file, nameAt(1), "SLIDE 1");                  // equal to slide 1's but for case
    put(file, nameAt(2), std::string(32, 'x'));        // no terminator
    // The other letters stay in the field, but a text ends at its first zero, so this byte is
    // enough to empty the name.
    file[nameAt(3)] = 0;                               // empty
    file[5] = '\t';                                    // unprintable title
    file[recordOffset(4) + SlideImageOffset] = 3;      // an interface colour
    // Ten characters and the literal's own zero make the 11 bytes.
    put(file, nameAt(5), std::string(" Slide  6 ", 11)); // spaces the board does not show
    writeFile(dir + "/QUIZ.LUM", file);
    writeFile(dir + "/QUIZ.LUM.INF", info);
    RunResult run = tool({"export", "QUIZ.LUM", "out"}, dir);
    // Mending gives status 1 even though the export is complete enough for the make below.
    EXPECT_EQ(run.status, 1);
    // The title comes first and the slides follow in order, but the repeated name of slide 2 is
    // reported after all of them.
    EXPECT_EQ(run.err,
              "lumora-slides: \"QUIZ.LUM\": title: mended to \"?est Quiz\"\n"
              "lumora-slides: \"QUIZ.LUM\": slide 3 name: mended to \"" + std::string(16, 'x') + "\"\n" // what fits a button
              "lumora-slides: \"QUIZ.LUM\": slide 4 name: empty, exported as \"slide 4 name\"\n"
              "lumora-slides: \"QUIZ.LUM\": slide 5: 1 pixels use the interface colours 0 to 15; exported in the slide's own entries 0 to 15\n"
              "lumora-slides: \"QUIZ.LUM\": slide 6 name: mended to \"Slide 6\"\n"
              "lumora-slides: \"QUIZ.LUM\": slide 2 repeats an earlier name; exported as \"SLIDE 1 (2)\"\n");
    RunResult made = tool({"make", "out/manifest.txt", "-o", "AGAIN.LUM"}, dir);
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(tool({"check", "AGAIN.LUM"}, dir).out, "\"AGAIN.LUM\": sound\n");
    // The info texts had no faults, so they must come through export and make byte for byte.
    EXPECT_EQ(readFileBytes(dir + "/AGAIN.LUM.INF"), info);

    // One byte short is enough: export mends texts and colours, but refuses a file that is not
    // complete.
    writeFile(dir + "/SHORT.LUM", Bytes(file.begin(), file.end() - 1));
    run = tool({"export", "SHORT.LUM", "out2"}, dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "lumora-slides: \"SHORT.LUM\": not a complete slide file (see lumora-slides check)\n");
}

// The sample quiz, as the build makes it: sound, and its flags in their
// official proportions on the screen, where a slide pixel is 1.2 times as
// tall as wide.
TEST(SlidesCheck, TheSampleQuizIsSoundAndShowsFlagsInTheirProportions) {
    const std::string sample = buildPath("SAMPLE.LUM");
    RunResult run = tool({"check", sample}, ".");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out, "\"" + sample + "\": sound\n");
    Bytes file = readFileBytes(sample);
    // Stops the test here on a wrong size, since the lambdas below index into the file without
    // checking bounds.
    ASSERT_EQ(file.size(), SlideFileBytes);
    // Slide pixel (x, y) of a slide, as 6-bit red, green, blue.
    auto colour = [&](size_t slide, int x, int y) {
        const uint8_t* record = file.data() + recordOffset(slide);
        // The record begins with its palette, three bytes an entry, and the pixel's value picks
        // the entry. Pixels lie row by row, 160 to a row: (80, 50) is pixel 50 * 160 + 80 = 8080.
        const uint8_t* entry = record + 3 * record[SlideImageOffset + static_cast<size_t>(y * 160 + x)];
        return std::array<int, 3>{entry[0], entry[1], entry[2]};
    };
    // Counts the matching pixels along the middle row (y = 50) or down the middle column (x = 80),
    // which both pass through the centre of a centred flag.
    auto count = [&](size_t slide, bool across, const std::function<bool(std::array<int, 3>)>& is) {
        int n = 0;
        for (int i = 0; i < (across ? 160 : 100); ++i) n += is(across ? colour(slide, i, 50) : colour(slide, 80, i));
        return n;
    };
    auto red = [](std::array<int, 3> c) { return c[0] > 40 && c[1] < 32; }; // nearer the disc than the white
    // The bars around a flag are black, so this count gives the flag's own extent. The small
    // margin still takes nearly black as black.
    auto notBlack = [](std::array<int, 3> c) { return c[0] + c[1] + c[2] > 6; };
    // Japan (slide 2), 2:3: 160 pixels wide, so 160 / 1.5 / 1.2 = 89 rows; its
    // disc, three fifths of the flag's height, is 64 pixels across and 53 down.
    EXPECT_NEAR(count(1, true, red), 64, 1);
    // Three fifths of 88.9 rows is 53.3, and 53.3 * 1.2 gives the 64 pixels across. The tolerance
    // of 1 allows for rounding at the edges.
    EXPECT_NEAR(count(1, false, red), 53, 1);
    EXPECT_NEAR(count(1, false, notBlack), 89, 1);
    // Switzerland (slide 7), square: 100 rows, so 120 pixels across.
    EXPECT_NEAR(count(6, true, notBlack), 120, 1);
    // Exact, unlike the others: the flag fills the full height, so no edge is rounded.
    EXPECT_EQ(count(6, false, notBlack), 100);
}

} // namespace
