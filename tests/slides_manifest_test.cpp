// lumora-slides manifests: every mistake is refused with the file and line.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "commands/manifest.h"
#include "support/replay.h"
#include "support/slide_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// Line 1 the title; slide i (0..19) on lines 2 + 3i to 4 + 3i.
Lines goodLines() {
    // A fresh vector on each call, so a test can spoil its copy without touching another's. It has
    // 61 entries, and entry k holds line k + 1: entry 0 is the title, entries 1 to 3 are slide 1,
    // entries 58 to 60 are slide 20. Line numbers across the tests are worked out from this
    // layout, so a line added here moves them.
    Lines lines = {"title Quiz"};
    for (int i = 1; i <= 20; ++i) {
        lines.push_back("slide p" + std::to_string(i) + ".png");
        lines.push_back("name Name " + std::to_string(i));
        lines.push_back("info Line " + std::to_string(i));
    }
    return lines;
}

// Takes the slide counted from 1 and gives its "slide" line, also counted from 1: slideLine(5) is
// 2 + 3 * 4 = 14, with the name on 15 and the info on 16. Used as an index into Lines, which
// counts from 0, the same number lands one line further on: lines[slideLine(5)] is the name and
// lines[slideLine(5) + 1] the info line.
int slideLine(int slide) { return 2 + 3 * (slide - 1); }

// Each line gets the end, the last one too, so the text finishes with a line end. An entry that
// itself holds "\n" comes out as two lines of the manifest, which the cases with a second fit,
// turn or dither rely on.
std::string joined(const Lines& lines, const char* end = "\n") {
    std::string text;
    for (const std::string& line : lines) text += line + end;
    return text;
}

// Copies the text byte for byte, so zero bytes, byte-order marks and broken UTF-8 reach the reader
// as the test wrote them. The name is fixed: a second call with the same directory writes to the
// same manifest.txt, which lets the loops below reuse one directory.
std::string writeManifest(const std::string& dir, const std::string& text) {
    std::string path = dir + "/manifest.txt";
    writeFile(path, std::vector<uint8_t>(text.begin(), text.end()));
    return path;
}

// One way to spoil goodLines() and the single mistake it must give. The line is counted in the
// changed manifest, not in the good one, and the message need only occur somewhere in the report,
// so a case may quote just the part that matters to it.
struct BadManifest {
    const char* what;
    std::function<void(Lines&)> change;
    int line;
    std::string message;
};

// Calls readManifest directly, without the tool, and writes no picture files, so these cases cover
// only what can be told from the manifest's text. Each case must give exactly one mistake: a
// reader that stumbles over the consequences of the first error fails here even if its first
// message is right.
TEST(SlidesManifest, EveryMistakeNamesFileAndLine) {
    // The three helpers take line numbers from 1 and return the change to make later. The inner
    // lambdas capture by value because they run in the loop below, long after the helper's own
    // parameters are gone.
    auto at = [](int line, std::string text) { return [=](Lines& l) { l[static_cast<size_t>(line - 1)] = text; }; };
    auto drop = [](int line) { return [=](Lines& l) { l.erase(l.begin() + line - 1); }; };
    auto insert = [](int line, std::string text) { return [=](Lines& l) { l.insert(l.begin() + line - 1, text); }; };
    // Limits overlap, so some texts pass one and fail another. 21 T's are 168 pixels, too wide for
    // the menu's 162; 28 T's keep to 29 bytes and 226 pixels but end at x 271, past the box's 270;
    // 29 l's are only 57 pixels wide yet start at x 170, left of the panel's 173. Positions of
    // control bytes count within the value (the tab in "A\tB" is at 2), but those of bytes that
    // are not UTF-8 count from the start of the line (10 in "title Caf" plus 0xE9). A missing name
    // is reported on its slide's line.
    const std::vector<BadManifest> cases = {
        {"no title", drop(1), 60, "no title"},
        {"title too long", at(1, "title " + std::string(30, 'T')), 1, "title \"TTTTTTTTTTTTTTTTTTTTTTTTTTTTTT\": too long for the title screen's box: \"TTTTTTTTTTTTTTTTTTTT\" fits (240 pixels wide, 226 fit; 30 bytes long, at most 29)"},
        {"title with an emoji", at(1, "title Caf\xC3\xA9 \xE2\x98\x95"), 1, "title \"Caf\xC3\xA9 \xE2\x98\x95\": \"\xE2\x98\x95\" is not a letter Lumora can show (emoji and other scripts are not in its fonts); write \"Caf\xC3\xA9\""},
        {"title not UTF-8", at(1, "title Caf\xE9"), 1, "the manifest is not UTF-8 but seems to be Windows-1252 (or Latin-1), where byte 0xE9 at position 10 is \"\xC3\xA9\": save it as UTF-8"},
        {"title with a tab", at(1, "title A\tB"), 1, "byte 0x09 at position 2"},
        {"empty title", at(1, "title"), 1, "title is empty"},
        {"second title", insert(2, "title Again"), 2, "a second title (the first is on line 1)"},
        {"title after a slide", [](Lines& l) { l.erase(l.begin()); l.insert(l.begin() + 3, "title Late"); }, 4, "the title comes before the first slide"},
        {"unknown keyword", insert(3, "nam Name 1"), 3, "unknown keyword \"nam\" (expected title, slide, name, info, fit, turn, crop or dither)"},
        {"name before a slide", insert(2, "name Early"), 2, "name before the first slide"},
        {"info before a slide", insert(2, "info Early"), 2, "info before the first slide"},
        {"name too long", at(slideLine(4) + 1, "name " + std::string(32, 'n')), slideLine(4) + 1, "too long for a button: \"nnnnnnnnnnnnnnnnnnn\" fits (159 pixels wide, 97 fit; 32 bytes long, at most 31)"},
        {"empty name", at(slideLine(2) + 1, "name"), slideLine(2) + 1, "name is empty"},
        {"second name", insert(slideLine(2) + 2, "name Other"), slideLine(2) + 2, "a second name for slide 2 (the first is on line 6)"},
        {"names equal but for case", at(slideLine(5) + 1, "name NAME 1"), slideLine(5) + 1, "name \"NAME 1\" is already slide 1's (line 2)"},
        {"slide without a name", drop(slideLine(3) + 1), slideLine(3), "slide 3 has no name"},
        {"last slide without a name", drop(slideLine(20) + 1), slideLine(20), "slide 20 has no name"},
        {"slide without a picture", at(slideLine(6), "slide"), slideLine(6), "slide needs a picture file"},
        {"19 slides", [](Lines& l) { l.resize(l.size() - 3); }, 58, "19 slides; a quiz has exactly 20"},
        {"21 slides", [](Lines& l) { l.push_back("slide extra.png"); }, 62, "a 21st slide; a quiz has exactly 20"},
        {"seven info lines", [](Lines& l) { l.insert(l.begin() + 4, 6, "info More"); }, 10, "a 7th info line; a slide has at most 6"},
        {"info line too long", at(slideLine(7) + 2, "info " + std::string(28, 'i')), slideLine(7) + 2, "too long: \"" + std::string(27, 'i') + "\" fits (28 bytes long, at most 27)"},
        {"info line with a control byte", at(slideLine(8) + 2, "info Bell\x07"), slideLine(8) + 2, "byte 0x07 at position 5"},
        {"a cedilla for the comma below", at(slideLine(9) + 1, "name Bra\xC8\x99ov \xC5\xA2" "ar\xC4\x83"), slideLine(9) + 1, "name \"Bra\xC8\x99ov \xC5\xA2" "ar\xC4\x83\": \"\xC5\xA2\" is not a letter Lumora can show (emoji and other scripts are not in its fonts); write \"Bra\xC8\x99ov \xC8\x9A" "ar\xC4\x83\""},
        {"name with an emoji", at(slideLine(9) + 1, "name Zo\xC3\xAB \xF0\x9F\x90\xB6"), slideLine(9) + 1, "name \"Zo\xC3\xAB \xF0\x9F\x90\xB6\": \"\xF0\x9F\x90\xB6\" is not a letter Lumora can show (emoji and other scripts are not in its fonts); write \"Zo\xC3\xAB\""},
        {"several Lumora cannot show", at(slideLine(9) + 1, "name \xE2\x80\x9CStra\xC3\x9F\x65\xE2\x80\x9D"), slideLine(9) + 1,
         "\"\xE2\x80\x9C\" and \"\xE2\x80\x9D\" are not letters Lumora can show (emoji and other scripts are not in its fonts); write \"\"Stra\xC3\x9F\x65\"\""},
        {"no ASCII spelling", at(slideLine(9) + 1, "name \xE6\x97\xA5"), slideLine(9) + 1, "\"\xE6\x97\xA5\" is not a letter Lumora can show (emoji and other scripts are not in its fonts)"},
        {"name ends with a space", at(slideLine(10) + 1, "name Robin "), slideLine(10) + 1, "name \"Robin \": ends with a space"},
        {"name begins with a space", at(slideLine(10) + 1, "name  Robin"), slideLine(10) + 1, "name \" Robin\": begins with a space"},
        {"name with two spaces", at(slideLine(10) + 1, "name Blue  Tit"), slideLine(10) + 1, "name \"Blue  Tit\": has two spaces in a row"},
        {"path ends with a space", at(slideLine(11), "slide p11.png "), slideLine(11), "slide \"p11.png \": the path ends with a space"},
        {"fit before a slide", insert(2, "fit crop"), 2, "fit before the first slide"},
        {"name too wide for a button", at(slideLine(13) + 1, "name Old wooden pier at golden hour"), slideLine(13) + 1,
         "name \"Old wooden pier at golden hour\": too long for a button: \"Old wooden pier at\" fits (141 pixels wide, 97 fit)"},
        {"name a pixel too wide", at(slideLine(13) + 1, "name " + std::string(18, 'a') + "lllll"), slideLine(13) + 1, "too long for a button: \"aaaaaaaaaaaaaaaaaallll\" fits (99 pixels wide, 97 fit)"},
        {"narrow name centred too far left", at(slideLine(13) + 1, "name " + std::string(29, 'l')), slideLine(13) + 1,
         "does not fit: where the screen puts it (x 170 to 226) it runs past the left of the result panel (x 173 to 308): \"" + std::string(27, 'l') + "\" fits (57 pixels wide; 29 bytes long, at most 31)"},
        {"info line too wide", at(slideLine(14) + 2, "info " + std::string(27, 'W')), slideLine(14) + 2,
         "info line \"WWWWWWWWWWWWWWWWWWWWWWWWWWW\": too long for the side panel: \"WWWWWWWWWWWWWWWWWWW\" fits (161 pixels wide, 136 fit)"},
        {"title too wide for the menu", at(1, "title " + std::string(21, 'T')), 1, "too long for the title box of the menu and the score screen: \"" + std::string(20, 'T') + "\" fits (168 pixels wide, 162 fit)"},
        {"title too wide for the title screen", at(1, "title " + std::string(28, 'T')), 1,
         "does not fit: where the screen puts it (x 48 to 271) it runs past the right of the title screen's box (x 45 to 270): \"" + std::string(20, 'T') + "\" fits (224 pixels wide; 28 bytes long, at most 29)"},
        {"unknown fit", insert(slideLine(12) + 1, "fit zoom"), slideLine(12) + 1, "fit \"zoom\": expected pad, crop, stretch or raw"},
        {"second fit", insert(slideLine(12) + 1, "fit crop\nfit pad"), slideLine(12) + 2, "a second fit for slide 12 (the first is on line 36)"},
        {"turn not a quarter", insert(slideLine(5) + 1, "turn 45"), slideLine(5) + 1, "turn \"45\": expected 90, 180 or 270 (degrees clockwise)"},
        {"turn anticlockwise", insert(slideLine(5) + 1, "turn -90"), slideLine(5) + 1, "turn \"-90\": expected 90, 180 or 270"},
        {"second turn", insert(slideLine(5) + 1, "turn 90\nturn 180"), slideLine(5) + 2, "a second turn for slide 5 (the first is on line 15)"},
        {"crop of three numbers", insert(slideLine(6) + 1, "crop 10 20 300"), slideLine(6) + 1,
         "crop \"10 20 300\": expected X Y WIDTH HEIGHT, four whole numbers in the turned picture's pixels"},
        {"crop of no width", insert(slideLine(6) + 1, "crop 10 20 0 100"), slideLine(6) + 1, "crop \"10 20 0 100\": expected X Y WIDTH HEIGHT"},
        {"crop with a fraction", insert(slideLine(6) + 1, "crop 10 20 30.5 40"), slideLine(6) + 1, "crop \"10 20 30.5 40\": expected"},
        {"crop of two spaces", insert(slideLine(6) + 1, "crop 10  20 30 40"), slideLine(6) + 1, "crop \"10  20 30 40\": expected"},
        {"crop past any picture", insert(slideLine(6) + 1, "crop 0 0 1234567 10"), slideLine(6) + 1, "crop \"0 0 1234567 10\": expected"},
        {"crop before a slide", insert(2, "crop 0 0 10 10"), 2, "crop before the first slide"},
        {"unknown dither", insert(slideLine(12) + 1, "dither sometimes"), slideLine(12) + 1, "dither \"sometimes\": expected auto, on or off"},
        {"second dither", insert(slideLine(12) + 1, "dither on\ndither off"), slideLine(12) + 2, "a second dither for slide 12 (the first is on line 36)"},
        {"dither before a slide", insert(2, "dither off"), 2, "dither before the first slide"},
    };
    // One directory serves all the cases, each overwriting the manifest of the one before.
    std::string dir = scratchDirectory("SlidesManifestMistakes");
    for (const BadManifest& bad : cases) {
        // Built anew for each case, so changes do not add up and the expected line numbers hold.
        Lines lines = goodLines();
        bad.change(lines);
        std::string path = writeManifest(dir, joined(lines));
        Manifest manifest;
        EXPECT_FALSE(readManifest(path, manifest)) << bad.what;
        // ASSERT rather than EXPECT, because the next statement indexes mistakes[0], which must
        // exist. It ends the whole test, so the cases after a failing one do not run.
        ASSERT_EQ(manifest.mistakes.size(), 1u) << bad.what << ": one mistake, not a cascade; first: "
                                                << (manifest.mistakes.empty() ? "" : manifest.mistakes[0].why);
        std::string error = mistakeText(manifest, manifest.mistakes[0]);
        // The report quotes the path just as it was given to readManifest, here with the scratch
        // directory in front.
        std::string where = "\"" + path + "\" line " + std::to_string(bad.line) + ": ";
        // rfind with position 0 can match only at the very start, so this tests a prefix: file and
        // line must open the report. The message may stand anywhere after it.
        EXPECT_EQ(error.rfind(where, 0), 0u) << bad.what << ": " << error;
        EXPECT_NE(error.find(bad.message), std::string::npos) << bad.what << ": " << error;
    }
}

// The counterpart of the test above: texts right at the limits, and layouts that people and
// editors produce, must be read without a mistake. The widest name here has 18 a's and 4 l's, 97
// pixels; the refused one has a fifth l and 99.
TEST(SlidesManifest, LimitsCommentsAndLineEndsAreAccepted) {
    Lines lines = goodLines();
    // The widest texts that fit: 20 cells of the title in the menu's title
    // box; 27 characters (no more fit the result panel as it centres them),
    // 95 pixels wide, for a name; 27 characters, 134 pixels wide, for an info
    // line; a name of 97 pixels, a button's room.
    const std::string name = std::string(14, 'n') + std::string(13, 'l'), widest = std::string(18, 'a') + "llll";
    // These edits go by index and must come before the insertions below, which shift all entries
    // from 4 on.
    lines[0] = "title " + std::string(20, 'T');
    lines[2] = "  name " + name;                 // indented keyword
    lines[3] = "info " + std::string(27, 'a');
    lines[5] = "name " + widest;
    // Goes after slide 20's own info line, so it becomes that slide's second, which is why
    // info.back() is checked further down.
    lines.push_back("info ~" + std::string(25, 'a')); // the last printable character
    // Lands between slide 1's info line and slide 2. The empty line and the comment add nothing to
    // the slide, but a bare "info" adds an empty info line, so slide 1 ends up with three.
    lines.insert(lines.begin() + 4, {"", "# a comment", "info", "info   spaced  "});
    lines[0] = "\xEF\xBB\xBF" + lines[0]; // the byte-order mark some editors write
    // After the four lines above, slide 2 is at index 8 and its name at 9, so index 10 is still
    // within slide 2, ahead of its info line. Keywords after the name and before the info are thus
    // accepted.
    lines.insert(lines.begin() + 10, "  fit crop"); // slide 2's own fit
    lines.insert(lines.begin() + 11, {"crop 12 0 640 480", "turn 270"}); // the turn comes first whatever the order
    std::string dir = scratchDirectory("SlidesManifestAccepted");
    Manifest manifest;
    // Written with CR LF line ends; the exact comparisons below would fail if a '\r' stayed on a
    // value. at(0) is evaluated only when the read fails, and throws if there is then no mistake
    // to show.
    ASSERT_TRUE(readManifest(writeManifest(dir, joined(lines, "\r\n")), manifest))
        << mistakeText(manifest, manifest.mistakes.at(0));
    EXPECT_EQ(manifest.title, std::string(20, 'T'));
    EXPECT_EQ(manifest.slides[0].name, name);
    EXPECT_EQ(manifest.slides[1].name, widest);
    // One space after the keyword is the separator and the rest is kept: "info   spaced  " gives
    // two spaces, the word and two spaces. Names are stricter, as the same outer spaces are a
    // mistake there.
    EXPECT_EQ(manifest.slides[0].info, (Lines{std::string(27, 'a'), "", "  spaced  "}));
    EXPECT_EQ(manifest.slides[19].info.back(), "~" + std::string(25, 'a'));
    // Seven lines were inserted ahead of slide 20 (four, then one, then two), so its line is 59 +
    // 7 = 66. Blank and comment lines count too, as the number must match what an editor shows.
    EXPECT_EQ(manifest.slides[19].line, slideLine(20) + 7);
    // A slide without its own fit stays unset instead of getting a default, so a caller can tell
    // "not given" from a chosen mode. Turn and crop of slide 1 are likewise untouched by those of
    // slide 2.
    EXPECT_FALSE(manifest.slides[0].fit.has_value());
    EXPECT_EQ(manifest.slides[1].fit, FitMode::Crop);
    EXPECT_EQ(manifest.slides[0].part.turn, 0);
    EXPECT_FALSE(manifest.slides[0].part.cropped);
    EXPECT_EQ(manifest.slides[1].part.turn, 270);
    EXPECT_TRUE(manifest.slides[1].part.cropped);
    EXPECT_EQ(cropText(manifest.slides[1].part), "12 0 640 480");
    EXPECT_TRUE(manifest.hasInfo);
    // Picture paths are taken from the manifest's directory.
    EXPECT_EQ(picturePath(manifest, manifest.slides[1]), dir + "/p2.png");
}

TEST(SlidesManifest, TheToolReportsEveryMistakeInLineOrder) {
    std::string dir = scratchDirectory("SlidesManifestTool");
    const std::vector<uint8_t> bmp = greyBmp();
    // All the pictures get the same bytes under a .png name, and the mended manifest below is
    // accepted with them, so the name's ending does not have to match the content.
    for (int i = 1; i <= 20; ++i) writeFile(dir + "/p" + std::to_string(i) + ".png", bmp);
    std::filesystem::rename(dir + "/p3.png", dir + "/P3.png"); // as a camera names it
    std::filesystem::create_directories(dir + "/sub");
    // Together with "slide SUB/P4.png" this checks that the suggestion corrects the case of the
    // directory as well as that of the file.
    std::filesystem::rename(dir + "/p4.png", dir + "/sub/p4.png");
    // The file exists but its content is no picture, which must read differently from a missing
    // file.
    writeFile(dir + "/p7.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'});
    Lines lines = goodLines();
    lines[5] = "name Name 1";          // line 6, slide 2
    lines[10] = "slide SUB/P4.png";     // line 11
    lines[13] = "slide p5.pgn";         // line 14: two letters swapped
    lines[29] = "name Zo\xC3\xAB \xF0\x9F\x90\xB6";  // line 30, slide 10
    lines[34] = "slide p12.png ";       // line 35
    writeManifest(dir, joined(lines));
    // Run from within dir with a relative name, so the messages say "manifest.txt" without the
    // scratch path and the whole of standard error can be compared.
    RunResult run = runProgram(buildPath("lumora-slides"), {"make", "manifest.txt", "-o", "QUIZ.LUM"}, dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "lumora-slides: \"manifest.txt\" line 6: name \"Name 1\" is already slide 1's (line 2); names must differ\n"
              "lumora-slides: \"manifest.txt\" line 8: \"p3.png\": no such picture file; did you mean \"P3.png\"?\n"
              "lumora-slides: \"manifest.txt\" line 11: \"SUB/P4.png\": no such picture file; did you mean \"sub/p4.png\"?\n"
              "lumora-slides: \"manifest.txt\" line 14: \"p5.pgn\": no such picture file; did you mean \"p5.png\"?\n"
              "lumora-slides: \"manifest.txt\" line 20: \"p7.png\": not a picture in a known format (PNG, JPEG, GIF, BMP, WebP, TIFF, PNM or AVIF)\n"
              "lumora-slides: \"manifest.txt\" line 30: name \"Zo\xC3\xAB \xF0\x9F\x90\xB6\": \"\xF0\x9F\x90\xB6\" is not a letter Lumora can show (emoji and other scripts are not in its fonts); write \"Zo\xC3\xAB\"\n"
              "lumora-slides: \"manifest.txt\" line 35: slide \"p12.png \": the path ends with a space\n");
    // One mistake is enough to leave no quiz behind.
    EXPECT_FALSE(std::filesystem::exists(dir + "/QUIZ.LUM"));

    // Mended, the same manifest makes the quiz; with a byte-order mark too.
    lines[5] = "name Name 2", lines[29] = "name Zurich", lines[34] = "slide p12.png", lines[10] = "slide sub/p4.png", lines[13] = "slide p5.png";
    writeFile(dir + "/p3.png", bmp);
    writeFile(dir + "/p7.png", bmp);
    writeManifest(dir, "\xEF\xBB\xBF" + joined(lines));
    run = runProgram(buildPath("lumora-slides"), {"make", "manifest.txt", "-o", "QUIZ.LUM"}, dir);
    EXPECT_EQ(run.status, 0) << run.err;

    run = runProgram(buildPath("lumora-slides"), {"make", "missing.txt", "-o", "QUIZ.LUM"}, dir);
    EXPECT_EQ(run.status, 1);
    // With no file to read there is no line to name, so the message has the file alone.
    EXPECT_EQ(run.err, "lumora-slides: \"missing.txt\": no such manifest\n");
}

// Puts a zero byte beside each byte of the text, before it for big-endian and after it for
// little-endian: 'Q' becomes 00 51 or 51 00. That is right for ASCII only, which goodLines() is; a
// UTF-8 sequence would be split into separate wrong characters.
std::string asUtf16(const std::string& text, bool bigEndian, bool mark) {
    std::string out = mark ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
    for (char c : text) out += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    return out;
}

struct Encoded {
    const char* what;
    std::string text;
    std::string message; // the one line of standard error
};

// A wrong encoding must give one message in place of a flood. No pictures are written here, so an
// exact match of standard error also proves that the 20 missing files are not reported on top.
TEST(SlidesManifest, AFileNotInUtf8IsOneMistakeThatSaysWhatItSeemsToBe) {
    const std::string good = joined(goodLines());
    const std::string utf16 = "lumora-slides: \"manifest.txt\": the manifest is UTF-16 (";
    const std::string notepad = "), as Notepad saves \"Unicode\": save it as UTF-8 (in Notepad: Save as, Encoding UTF-8)";
    // The UTF-16 messages name no line; the others give the line and the byte's position from 1,
    // keyword included: in "name " plus 0x93 the byte is at 6, and 0x94 further on is not reported
    // as well. A comment line is checked like the rest. Byte 0x81 has no character in
    // Windows-1252, so no encoding is suggested for it.
    const std::vector<Encoded> cases = {
        {"UTF-16 with its mark", asUtf16(good, false, true), utf16 + "little-endian" + notepad},
        {"UTF-16 without it", asUtf16(good, false, false), utf16 + "little-endian" + notepad},
        {"big-endian UTF-16", asUtf16(good, true, true), utf16 + "big-endian" + notepad},
        {"Windows-1252 quotes", "title Quiz\nslide p1.png\nname \x93Kite\x94\n" + good.substr(good.find("info")),
         "lumora-slides: \"manifest.txt\" line 3: the manifest is not UTF-8 but seems to be Windows-1252 (or Latin-1), where byte "
         "0x93 at position 6 is \"\xE2\x80\x9C\": save it as UTF-8"},
        {"Latin-1 in a comment", "# Caf\xE9\n" + good,
         "lumora-slides: \"manifest.txt\" line 1: the manifest is not UTF-8 but seems to be Windows-1252 (or Latin-1), where byte "
         "0xE9 at position 6 is \"\xC3\xA9\": save it as UTF-8"},
        {"neither", "title Quiz \x81\n" + good.substr(good.find('\n') + 1),
         "lumora-slides: \"manifest.txt\" line 1: byte 0x81 at position 12 is not UTF-8, nor a character of Windows-1252: save the "
         "manifest as UTF-8"},
    };
    std::string dir = scratchDirectory("SlidesManifestEncodings");
    for (const Encoded& encoded : cases) {
        writeManifest(dir, encoded.text);
        RunResult run = runProgram(buildPath("lumora-slides"), {"make", "manifest.txt", "-o", "QUIZ.LUM"}, dir);
        EXPECT_EQ(run.status, 1) << encoded.what;
        EXPECT_EQ(run.err, encoded.message + "\n") << encoded.what;
        // check takes it as the manifest it is meant to be, and says the same.
        RunResult check = runProgram(buildPath("lumora-slides"), {"check", "manifest.txt"}, dir);
        EXPECT_EQ(check.status, 1) << encoded.what;
        // check writes its findings to standard output without the program's name, so the name is
        // put in front before comparing.
        EXPECT_EQ("lumora-slides: " + check.out, encoded.message + "\n") << encoded.what;
    }
}

// The output is capped, but the count of the rest must be exact: 120 unknown keywords and 20
// missing pictures make 140 mistakes, of which 50 are shown and 90 counted.
TEST(SlidesManifest, TheFirstFiftyMistakesThenHowManyMore) {
    Lines lines = goodLines();
    for (int i = 0; i < 120; ++i) lines.insert(lines.begin() + 1, "nam Name");
    std::string dir = scratchDirectory("SlidesManifestMany");
    writeManifest(dir, joined(lines));
    RunResult run = runProgram(buildPath("lumora-slides"), {"make", "manifest.txt", "-o", "QUIZ.LUM"}, dir);
    EXPECT_EQ(run.status, 1);
    Lines err;
    // Splits at each '\n' without keeping it. A last piece with no line end would be left out, so
    // the count of 51 also requires the final line to be ended.
    for (size_t at = 0, end; (end = run.err.find('\n', at)) != std::string::npos; at = end + 1)
        err.push_back(run.err.substr(at, end - at));
    // 50 mistakes and the line that counts the others; ASSERT, because err[49] and err[50] are
    // read next.
    ASSERT_EQ(err.size(), 51u) << run.err;
    EXPECT_EQ(err[0], "lumora-slides: \"manifest.txt\" line 2: unknown keyword \"nam\" (expected title, slide, name, info, fit, turn, crop or dither)");
    EXPECT_EQ(err[49].rfind("lumora-slides: \"manifest.txt\" line 51: ", 0), 0u) << err[49];
    EXPECT_EQ(err[50], "lumora-slides: \"manifest.txt\": 90 more mistakes after these"); // the 20 missing pictures too
    // check of the manifest shows the same, on standard output.
    RunResult check = runProgram(buildPath("lumora-slides"), {"check", "manifest.txt"}, dir);
    std::string shown;
    // Takes off the program's name, which make prints on standard error and check leaves out.
    for (const std::string& line : err) shown += line.substr(std::string("lumora-slides: ").size()) + "\n";
    EXPECT_EQ(check.out, shown);
}

// make and check warn of slides without info text among slides with some;
// --strict makes the warning an error and make then writes nothing.
TEST(SlidesManifest, SomeSlidesWithoutInfoTextAreAWarningAndStrictMakesItAnError) {
    std::string dir = scratchDirectory("SlidesManifestWarnings");
    const std::vector<uint8_t> bmp = greyBmp();
    for (int i = 1; i <= 20; ++i) writeFile(dir + "/p" + std::to_string(i) + ".png", bmp);
    Lines lines = goodLines();
    // Slide 9 is changed before slide 4's line is erased. The other way round, everything after
    // slide 4 would have moved up and this index would hit the "slide" line of slide 10.
    lines[slideLine(9) + 1] = "info"; // an empty line is no text
    // Index slideLine(4) + 1 = 12 is slide 4's info line. Slide 4 now has none at all and slide 9
    // an empty one, and the warning must treat both alike, leaving 18 with text.
    lines.erase(lines.begin() + slideLine(4) + 1);
    writeManifest(dir, joined(lines));
    const std::string warning = "give slides 4 and 9 info lines like the other 18, or no slide any: the Info button "
                                "or F1 on them shows an empty panel";
    auto slides = [&](const std::vector<std::string>& arguments) { return runProgram(buildPath("lumora-slides"), arguments, dir); };

    // The strict run comes first, while there is no QUIZ.LUM yet; after the plain make below, the
    // check that nothing was written would mean nothing.
    RunResult strict = slides({"make", "manifest.txt", "-o", "QUIZ.LUM", "--strict"});
    EXPECT_EQ(strict.status, 1);
    EXPECT_EQ(strict.err, "lumora-slides: \"manifest.txt\": warning: " + warning +
                              "\nlumora-slides: --strict: 1 warning, so nothing is written\n");
    EXPECT_FALSE(std::filesystem::exists(dir + "/QUIZ.LUM"));

    // Without --strict the same warning is printed but the status is 0 and the quiz is written,
    // which the two check runs below need.
    RunResult made = slides({"make", "manifest.txt", "-o", "QUIZ.LUM"});
    EXPECT_EQ(made.status, 0);
    EXPECT_EQ(made.err, "lumora-slides: \"manifest.txt\": warning: " + warning + "\n");
    // Here check reads the finished quiz and not the manifest, so the warning has to be worked out
    // again from what the quiz holds, with the same slide numbers.
    RunResult check = slides({"check", "QUIZ.LUM"});
    EXPECT_EQ(check.status, 0);
    EXPECT_EQ(check.out, "\"QUIZ.LUM\": warning: " + warning + "\n");
    check = slides({"check", "--strict", "QUIZ.LUM"});
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(check.out, "\"QUIZ.LUM\": warning: " + warning + "\n\"QUIZ.LUM\": --strict: 1 warning, so it is not sound\n");
}

// Arguments as given after the program's name, with the complaint expected for them.
struct CommandLineCase {
    std::vector<std::string> arguments;
    std::string message; // the first line of standard error
};

// A wrong command line ends with status 2, where mistakes in a manifest end with 1, so scripts can
// tell them apart. The test writes no manifest or quiz, so the complaint about the arguments must
// come before one about a missing file.
TEST(SlidesManifest, AWrongCommandLineNamesWhatIsWrong) {
    // Options are checked per command: --fit is known to make but not to check. --force takes no
    // value, so "--force=yes" is unknown as a whole. The --fit option offers pad, crop or stretch,
    // while the manifest's own fit keyword also takes raw.
    const std::vector<CommandLineCase> cases = {
        {{"make", "manifest.txt", "-o", "Q.LUM", "--fti", "crop"}, "lumora-slides: make: unknown option \"--fti\""},
        {{"make", "manifest.txt", "-o", "Q.LUM", "--fit=zoom"}, "lumora-slides: make: --fit \"zoom\": expected pad, crop or stretch"},
        {{"make", "manifest.txt", "-o"}, "lumora-slides: make: -o needs a value"},
        {{"make", "manifest.txt"}, "lumora-slides: make: -o OUT names the quiz to write"},
        {{"make", "manifest.txt", "other.txt", "-o", "Q.LUM"}, "lumora-slides: make: unexpected \"other.txt\""},
        {{"make", "manifest.txt", "-o", "Q.LUM", "--force=yes"}, "lumora-slides: make: unknown option \"--force=yes\""},
        {{"check", "Q.LUM", "--fit", "crop"}, "lumora-slides: check: unknown option \"--fit\""},
        {{"export", "Q.LUM"}, "lumora-slides: export: too few arguments"},
        {{"page", "Q.LUM", "--player=web"}, "lumora-slides: page: -o OUT.html names the page to write"},
        {{"new", "photos", "--title"}, "lumora-slides: new: --title needs a value"},
        {{"mke", "manifest.txt"}, "lumora-slides: unknown command \"mke\""},
    };
    std::string dir = scratchDirectory("SlidesCommandLine");
    for (const CommandLineCase& c : cases) {
        RunResult run = runProgram(buildPath("lumora-slides"), c.arguments, dir);
        EXPECT_EQ(run.status, 2) << c.message;
        // Only the first line is compared exactly; the usage text that follows may grow without
        // breaking these cases, as long as it starts on a line of its own.
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.message);
        EXPECT_NE(run.err.find("\nusage: lumora-slides make"), std::string::npos) << run.err;
    }
}

} // namespace
