// lumora-slides sheet: the whole quiz on one picture, drawn as the game
// draws it. The sheet is compared with the game's own text drawing and with
// the colours the game sets, read from a replay.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include <stb/stb_image.h>

#include "backends/headless/headless.h"
#include "data/quiz_format.h"
#include "gfx/text_style.h"
#include "gfx/video.h"
#include "platform/colour.h"
#include "platform/platform.h"
#include "screens/kit.h"
#include "screens/text_placement.h"
#include "support/replay.h"
#include "support/slide_fixture.h"
#include "support/snap.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Rgb = std::array<uint8_t, 3>;

// The sheet's layout in screen pixels, each 5 across by 6 down in the picture.
constexpr int Across = 5, Down = 6;
// Four cells of 160 with gaps and margins of 8 make 680. The fifth row starts at 748, its panel
// ends 173 lower at 921, and a margin of 8 makes 929.
constexpr int Width = 680, Height = 929;
// Rows from a cell's top: 11 for the name, 100 for the slide, 62 for the info panel. These 173
// rows leave 8 free before the next cell, 181 down.
constexpr int NameTop = 0, SlideTop = 11, InfoTop = 111, InfoHeight = 62;

// Slides count from zero, four to a row: slide 5 is second in the second row, at 8 + 168 = 176
// across and 24 + 181 = 205 down.
int cellLeft(int slide) { return 8 + (slide % 4) * 168; }
int cellTop(int slide) { return 24 + (slide / 4) * 181; }

struct Sheet {
    std::vector<Rgb> pixels; // one per screen pixel
    // Nothing checks the range here: an x past the width would read from the next row, so callers
    // must stay inside the sheet.
    Rgb at(int x, int y) const { return pixels[static_cast<size_t>(y * Width + x)]; }
};

// The picture read back, after checking that every screen pixel is a block
// of one colour.
::testing::AssertionResult readSheet(const std::string& path, Sheet& sheet) {
    int w = 0, h = 0, channels = 0;
    uint8_t* rgb = stbi_load(path.c_str(), &w, &h, &channels, 3);
    if (!rgb) return ::testing::AssertionFailure() << path << ": " << stbi_failure_reason();
    // From here on, each return frees the pixels, the early failures below included.
    std::unique_ptr<uint8_t, void (*)(void*)> owned(rgb, stbi_image_free);
    if (w != Width * Across || h != Height * Down) return ::testing::AssertionFailure() << w << " by " << h;
    sheet.pixels.assign(static_cast<size_t>(Width * Height), {});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgb p = {rgb[(y * w + x) * 3], rgb[(y * w + x) * 3 + 1], rgb[(y * w + x) * 3 + 2]};
            Rgb& block = sheet.pixels[static_cast<size_t>(y / Down * Width + x / Across)];
            // Rows are read from the top and left, so a block's top left pixel comes before its
            // others: it sets the colour they must match. Picture pixel 7,13 belongs to screen
            // pixel 1,2.
            if (x % Across == 0 && y % Down == 0) block = p;
            else if (p != block) return ::testing::AssertionFailure() << "pixel " << x << "," << y << " breaks its block";
        }
    return ::testing::AssertionSuccess();
}

Rgb widened(int r, int g, int b) {
    return {platform::widenComponent(static_cast<uint8_t>(r)), platform::widenComponent(static_cast<uint8_t>(g)),
            platform::widenComponent(static_cast<uint8_t>(b))};
}

// Registers 0 to 15 as the game sets them, from a snap of its first screen.
std::array<Rgb, 16> gameInterfaceColours(const std::string& dir) {
    // The snap is taken before F1 is pressed, and the replay has to end with status 3.
    RunResult run = runReplay("wait 19\nsnap first.png\nkey F1\nwait 10\n", {"QUIZ.LUM"}, dir);
    EXPECT_EQ(run.status, 3) << run.err;
    Snap snap;
    EXPECT_TRUE(readSnap(dir + "/first.png", &snap));
    std::array<Rgb, 16> colours{};
    // A palette that is not 256 entries of three components is not read at all; the colours then
    // stay black and the callers' comparisons tell.
    for (int e = 0; e < 16 && snap.palette.size() == 768; ++e) colours[static_cast<size_t>(e)] = widened(snap.dac(e, 0), snap.dac(e, 1), snap.dac(e, 2));
    return colours;
}

// Which pixels of a 160-pixel-wide box the game's drawSmallCentredText inks
// for these texts, centred on the box as the sheet centres them.
std::vector<bool> gameText(const std::vector<std::pair<int, std::string>>& lines, int height) {
    static uint8_t font[1024];
    Bytes file = readFileBytes(buildPath("SMALL.FNT"));
    // The file's glyph data goes in from byte 256 and is cut at 768 bytes, which fills the table
    // exactly; the first 256 bytes stay zero.
    std::memcpy(font + 256, file.data(), std::min<size_t>(file.size(), 768));
    headless::start(false, 0);
    initGraphics();
    fillBox(15, 0, 0, 319, 199);
    setTextStyle(1, 0, 8);
    platform::setCharacterTable(font, 1024);
    setTextColours(1, 0);
    for (const auto& [y, text] : lines) drawSmallCentredText(72, static_cast<int16_t>(y), text.c_str());
    std::vector<bool> ink;
    // The framebuffer has 320 pixels a row, of which only the left 160 are read, from the top
    // down. A pixel counts as ink when it holds 1, the text colour set above.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < 160; ++x) ink.push_back(platform::framebuffer()[y * 320 + x] == 1);
    return ink;
}

// Gives the pixels in the same order and width as gameText, so that the two can be compared
// directly. Only an exact match of the colour counts as ink.
std::vector<bool> sheetInk(const Sheet& sheet, int left, int top, int height, const Rgb& colour) {
    std::vector<bool> ink;
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + 160; ++x) ink.push_back(sheet.at(x, y) == colour);
    return ink;
}

// The program runs in dir, so the quiz and SHEET.png are both named relative to it.
RunResult sheetOf(const std::string& dir, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> arguments = {"sheet", "QUIZ.LUM", "-o", "SHEET.png"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return runProgram(buildPath("lumora-slides"), arguments, dir);
}

std::string infoLine(int slide, int line) { return "Slide " + std::to_string(slide + 1) + " line " + std::to_string(line + 1); }

TEST(SlidesSheet, EverySlideUnderItsNameAboveItsInfoLines) {
    SlideFixture fixture;
    // Each name carries its own number, so a name drawn over another slide fails the comparison.
    for (int i = 0; i < 20; ++i) fixture.names.push_back(i % 2 ? "Mt. Wilhelm (" + std::to_string(i) + ")" : "Iq lmW_" + std::to_string(i));
    fixture.title = "A Sheet of Slides";
    std::string dir = quizDirectory("SlidesSheet", fixture);
    // Kept to show below that making the sheet changes neither file it reads.
    Bytes quiz = readFileBytes(dir + "/QUIZ.LUM"), info = readFileBytes(dir + "/QUIZ.LUM.INF");
    RunResult made = sheetOf(dir);
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(made.out, "lumora-slides: wrote \"SHEET.png\" (3400 by 5574 pixels)\n");
    Sheet sheet;
    ASSERT_TRUE(readSheet(dir + "/SHEET.png", sheet));
    EXPECT_EQ(readFileBytes(dir + "/QUIZ.LUM"), quiz);
    EXPECT_EQ(readFileBytes(dir + "/QUIZ.LUM.INF"), info);

    std::array<Rgb, 16> colours = gameInterfaceColours(dir);
    const Rgb boardGrey = colours[13], panelWhite = colours[15], blue = colours[9], red = colours[1];
    EXPECT_EQ(sheet.at(0, 0), boardGrey);
    // The box starts at 260 because (680 - 160) / 2 = 260, which centres it on the sheet.
    EXPECT_EQ(sheetInk(sheet, 260, 8, 8, colours[0]), gameText({{0, fixture.title}}, 8)); // the title, centred

    for (int i = 0; i < 20; ++i) {
        int left = cellLeft(i), top = cellTop(i);
        SCOPED_TRACE("slide " + std::to_string(i + 1));
        EXPECT_EQ(sheetInk(sheet, left, top + NameTop, 11, blue), gameText({{2, fixture.names[static_cast<size_t>(i)]}}, 11));
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 160; ++x) {
                uint8_t rgb[3];
                // The expected colour is worked out from the fixture alone: the pixel's index,
                // then that slide's own palette entry, widened as the interface colours are.
                fixturePaletteEntry(i, fixturePixel(i, x, y), rgb);
                ASSERT_EQ(sheet.at(left + x, top + SlideTop + y), widened(rgb[0], rgb[1], rgb[2])) << x << "," << y;
            }
        std::vector<std::pair<int, std::string>> lines;
        // Six lines ten rows apart, starting at rows 1, 11 and so on to 51 of the panel's 62.
        for (int k = 0; k < 6; ++k) lines.push_back({1 + 10 * k, infoLine(i, k)});
        EXPECT_EQ(sheetInk(sheet, left, top + InfoTop, InfoHeight, red), gameText(lines, InfoHeight));
        // The ink comparison only tells red from everything else; this also requires all the rest
        // of the panel to be white.
        for (int y = top + InfoTop; y < top + InfoTop + InfoHeight; ++y)
            for (int x = left; x < left + 160; ++x) ASSERT_TRUE(sheet.at(x, y) == red || sheet.at(x, y) == panelWhite);
    }
}

// Without an info file the panel says what F1 says; pixels in the
// interface's registers show the interface's colours, as on screen.
TEST(SlidesSheet, NoInfoFileAndInterfaceColours) {
    std::string dir = quizDirectory("SlidesSheetNoInfo", {}, false);
    Bytes quiz = readFileBytes(dir + "/QUIZ.LUM");
    // Changes one byte of the fourth slide's image, at row 50 and column 80; the sheet is checked
    // at that same pixel below.
    quiz[recordOffset(3) + SlideImageOffset + 160 * 50 + 80] = 13; // the board grey, whatever the slide's entry 13 says
    writeFile(dir + "/QUIZ.LUM", quiz);
    ASSERT_EQ(sheetOf(dir).status, 0);
    Sheet sheet;
    ASSERT_TRUE(readSheet(dir + "/SHEET.png", sheet));
    std::array<Rgb, 16> colours = gameInterfaceColours(dir);
    EXPECT_EQ(sheet.at(cellLeft(3) + 80, cellTop(3) + SlideTop + 50), colours[13]);
    // The message is a single line at row 26 of the panel, expected under all twenty slides.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(sheetInk(sheet, cellLeft(i), cellTop(i) + InfoTop, InfoHeight, colours[1]),
                  gameText({{26, "Sorry No Info Available"}}, InfoHeight)) << "slide " << i + 1;
}

TEST(SlidesSheet, Refusals) {
    std::string dir = quizDirectory("SlidesSheetRefusals");
    Bytes quiz = readFileBytes(dir + "/QUIZ.LUM");
    writeFile(dir + "/short.LUM", Bytes(quiz.begin(), quiz.begin() + 1000));
    // A copy of the tool with no font beside it, nor a data folder.
    std::string alone = scratchDirectory("SlidesSheetAlone");
    std::filesystem::copy_file(buildPath("lumora-slides"), alone + "/lumora-slides");
    // The quiz folder comes with the font, so it has to go for the lone copy to find none. The
    // tool in the build folder still has the font beside it, so its cases fail for their own
    // reasons.
    std::filesystem::remove(dir + "/SMALL.FNT");
    // Status 1 means the work was refused, and the whole message is compared. Status 2 means the
    // command line was wrong; the usage follows that message, so only its start is compared.
    const struct {
        std::string program;
        std::vector<std::string> arguments;
        int status;
        std::string err;
    } cases[] = {
        {buildPath("lumora-slides"), {"sheet", "short.LUM", "-o", "S.png"}, 1,
         "lumora-slides: \"short.LUM\": not a complete slide file (see lumora-slides check)\n"},
        {buildPath("lumora-slides"), {"sheet", "none.LUM", "-o", "S.png"}, 1,
         "lumora-slides: \"none.LUM\": no such file\n"},
        {buildPath("lumora-slides"), {"sheet", "QUIZ.LUM", "-o", "nodir/S.png"}, 1,
         "lumora-slides: cannot write the sheet to \"nodir/S.png\": no such folder; name another file after -o\n"},
        {alone + "/lumora-slides", {"sheet", "QUIZ.LUM", "-o", "S.png"}, 1,
         "lumora-slides: \"SMALL.FNT\", the game's font, is not in the current folder nor in \"" + alone +
             "\"; run lumora-slides from the folder that holds it\n"},
        {buildPath("lumora-slides"), {"sheet", "QUIZ.LUM"}, 2, "lumora-slides: sheet: -o OUT.png names the picture to write\nusage: "},
        {buildPath("lumora-slides"), {"sheet", "QUIZ.LUM", "-o"}, 2, "lumora-slides: sheet: -o needs a value\nusage: "},
        {buildPath("lumora-slides"), {"sheet", "-o", "S.png"}, 2, "lumora-slides: sheet: too few arguments\nusage: "},
        {buildPath("lumora-slides"), {"sheet", "QUIZ.LUM", "-o", "S.png", "--fit", "crop"}, 2,
         "lumora-slides: sheet: unknown option \"--fit\"\nusage: "},
    };
    for (const auto& c : cases) {
        RunResult run = runProgram(c.program, c.arguments, dir);
        EXPECT_EQ(run.status, c.status) << c.arguments[1];
        if (c.status == 2) EXPECT_EQ(run.err.rfind(c.err, 0), 0u) << run.err; // then the usage
        else EXPECT_EQ(run.err, c.err);
    }
    // The cases share the folder they run in, so a picture left by one that named S.png would be
    // found here.
    EXPECT_FALSE(std::filesystem::exists(dir + "/S.png"));
}

// The sheet never replaces what it reads, nor a file that is not a picture
// unless --force says so; an old sheet it replaces.
TEST(SlidesSheet, WritesOverNothingOfTheUsers) {
    std::string dir = quizDirectory("SlidesSheetOutputs");
    writeFile(dir + "/notes.txt", {'m', 'y', ' ', 'n', 'o', 't', 'e', 's'});
    const std::vector<std::string> files = {"QUIZ.LUM", "QUIZ.LUM.INF", "SMALL.FNT", "notes.txt"};
    std::vector<Bytes> before;
    // Read before any run, so that the bytes can be compared once all four refusals are over.
    for (const std::string& file : files) before.push_back(readFileBytes(dir + "/" + file));
    const struct {
        std::string out;
        std::string err;
    } cases[] = {
        {"QUIZ.LUM", "lumora-slides: cannot write the sheet to \"QUIZ.LUM\": it is the quiz the sheet shows; name another file after -o\n"},
        {"QUIZ.LUM.INF", "lumora-slides: cannot write the sheet to \"QUIZ.LUM.INF\": it is the info file of the quiz; name another file after -o\n"},
        {"SMALL.FNT", "lumora-slides: cannot write the sheet to \"SMALL.FNT\": it is the game's font; name another file after -o\n"},
        {"notes.txt", "lumora-slides: cannot write the sheet to \"notes.txt\": it is not a PNG picture; name another file after -o, or use --force to replace it\n"},
    };
    for (const auto& c : cases) {
        RunResult run = runProgram(buildPath("lumora-slides"), {"sheet", "QUIZ.LUM", "-o", c.out}, dir);
        EXPECT_EQ(run.status, 1) << c.out;
        EXPECT_EQ(run.err, c.err);
    }
    // This has to come before the run with --force below, which does replace notes.txt.
    for (size_t i = 0; i < files.size(); ++i) EXPECT_EQ(readFileBytes(dir + "/" + files[i]), before[i]) << files[i];
    // The first run creates SHEET.png; the second finds a PNG under that name and may replace it
    // without --force.
    ASSERT_EQ(sheetOf(dir).status, 0);
    RunResult again = sheetOf(dir);
    EXPECT_EQ(again.status, 0) << again.err;
    RunResult forced = runProgram(buildPath("lumora-slides"), {"sheet", "QUIZ.LUM", "-o", "notes.txt", "--force"}, dir);
    EXPECT_EQ(forced.status, 0) << forced.err;
    // The same quiz gives the same bytes, so equal files show that the notes were replaced
    // entirely by the sheet.
    EXPECT_EQ(readFileBytes(dir + "/notes.txt"), readFileBytes(dir + "/SHEET.png"));
}

} // namespace
