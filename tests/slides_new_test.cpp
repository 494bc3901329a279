// lumora-slides new: a manifest to edit from a folder of pictures, each text
// checked as make checks it, ready for make when the folder holds 20.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/quiz_format.h"
#include "support/replay.h"
#include "support/slide_fixture.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Builds folders of pictures in scratch directories, runs the lumora-slides tool on them, and
// compares its exit status, its messages and the manifest it writes with expected text. Every file
// picturesIn writes holds the same bytes from greyBmp, whatever its extension, so the tests turn
// on names and places, not on image content. Most tests hand the manifest from new on to make, and
// some then to check and export; these runs depend on their order, as each reads the file the one
// before it wrote. Paths in arguments and expected messages are relative to the directory given to
// tool.
void picturesIn(const std::string& folder, const std::vector<std::string>& names) {
    fs::create_directories(folder);
    for (const std::string& name : names) writeFile(folder + "/" + name, greyBmp());
}

TEST(SlidesNew, NamesComeFromTheFileNamesInNameOrder) {
    std::string dir = scratchDirectory("SlidesNewNames");
    // Creation order differs from the order expected below: 2 comes before 10, so digits count as
    // a number, and capitals do not sort ahead of small letters. The last two are left out without
    // a message, one for its leading dot, the other for its extension, since its bytes are those
    // of a picture too.
    picturesIn(dir + "/My_Holiday-2024", {"kite 10.png", "kite 2.JPG", "Z\xC3\xBCrich_lake--view.bmp",
                                          "Old_wooden_pier_at_golden_hour.gif", "Kite_2.webp", ".hidden.png", "notes.txt"});
    // A HEIC file is reported on standard error but does not fail the run: the status stays 0 and
    // the file is not among the 5 counted.
    writeFile(dir + "/My_Holiday-2024/IMG_0001.HEIC", greyBmp());
    RunResult run = tool({"new", "My_Holiday-2024", "-o", "manifest.txt"}, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "lumora-slides: left out \"My_Holiday-2024/IMG_0001.HEIC\": lumora-slides cannot read it; save it "
                       "as JPEG or PNG\n");
    // Of eight files five are taken, so 20 - 5 = 15 are to be added. The 2 lines to change are the
    // repeated name and the one too wide for its button.
    EXPECT_EQ(run.out, "lumora-slides: wrote \"manifest.txt\" with 5 pictures from \"My_Holiday-2024\"; a quiz has exactly "
                       "20 slides: add 15; 2 lines need changing first (see the comment above each)\n");
    // The whole manifest is compared, as order, blank lines and comments all matter here.
    // Underscores and hyphens become spaces, and a run of them gives one, so "lake--view" reads
    // "lake view". A name make would refuse is still written, under a comment with the reason;
    // "Kite 2" clashes with "kite 2" because case does not make names differ.
    EXPECT_EQ(textOf(dir + "/manifest.txt"),
              "# Lumora quiz manifest from the pictures in \"My_Holiday-2024\": check every name (the answer a player\n"
              "# picks), add up to six \"info\" lines to a slide if you like, then make the quiz:\n"
              "#   lumora-slides make manifest.txt -o QUIZ.LUM\n"
              "# A quiz has exactly 20 slides: add 15.\n"
              "title My Holiday 2024\n"
              "\nslide My_Holiday-2024/kite 2.JPG\nname kite 2\n"
              "\nslide My_Holiday-2024/kite 10.png\nname kite 10\n"
              "\nslide My_Holiday-2024/Kite_2.webp\n"
              "# make refuses the next line: name \"Kite 2\" is already slide 1's; names must differ\n"
              "name Kite 2\n"
              "\nslide My_Holiday-2024/Old_wooden_pier_at_golden_hour.gif\n"
              "# make refuses the next line: name \"Old wooden pier at golden hour\": too long for a button: \"Old "
              "wooden pier at\" fits (141 pixels wide, 97 fit)\n"
              "name Old wooden pier at golden hour\n"
              "\nslide My_Holiday-2024/Z\xC3\xBCrich_lake--view.bmp\nname Z\xC3\xBCrich lake view\n");
}

TEST(SlidesNew, TwentyPicturesAreReadyForMake) {
    std::string dir = scratchDirectory("SlidesNewTwenty");
    std::vector<std::string> names;
    // One picture more than a quiz holds. The numbers have no leading zeros, so plain text order
    // would put bird_10 before bird_2.
    for (int i = 1; i <= 21; ++i) names.push_back("bird_" + std::to_string(i) + ".bmp");
    picturesIn(dir + "/photos", names);
    fs::create_directories(dir + "/quiz");
    // Too many pictures is no error: the manifest is written, the status is 0, and the message
    // says how many to remove.
    RunResult more = tool({"new", "photos", "-o", "quiz/manifest.txt", "--title", "Garden Birds"}, dir);
    ASSERT_EQ(more.status, 0) << more.err;
    EXPECT_EQ(more.out, "lumora-slides: wrote \"quiz/manifest.txt\" with 21 pictures from \"photos\"; a quiz has exactly "
                        "20 slides: remove 1\n");

    fs::remove(dir + "/photos/bird_21.bmp");
    // The first run left quiz/manifest.txt in place, so this one passes --force to write over it.
    // It also gives the title in the other spelling, joined by an equals sign.
    RunResult ready = tool({"new", "photos", "-o", "quiz/manifest.txt", "--title=Garden Birds", "--force"}, dir);
    ASSERT_EQ(ready.status, 0) << ready.err;
    EXPECT_EQ(ready.out, "lumora-slides: wrote \"quiz/manifest.txt\" with 20 pictures from \"photos\"; ready for "
                         "lumora-slides make quiz/manifest.txt -o QUIZ.LUM\n");
    std::string text = textOf(dir + "/quiz/manifest.txt");
    // Slide paths are relative to the manifest's own folder, not to the working directory, so from
    // quiz/ they start with "../photos/".
    EXPECT_NE(text.find("title Garden Birds\n\nslide ../photos/bird_1.bmp\nname bird 1\n\nslide ../photos/bird_2.bmp\n"),
              std::string::npos) << text;
    RunResult made = tool({"make", "quiz/manifest.txt", "-o", "QUIZ.LUM"}, dir);
    EXPECT_EQ(made.status, 0) << made.err;
    // Comparing the whole output also shows that check has no notes to give on this quiz.
    EXPECT_EQ(tool({"check", "QUIZ.LUM"}, dir).out, "\"QUIZ.LUM\": sound\n");
}

TEST(SlidesNew, ADrawingNamedInCapitalsIsMadeAsADrawing) {
    std::string dir = scratchDirectory("SlidesNewCapitals");
    std::vector<std::string> names;
    // Nineteen pictures, which the drawing below brings to the 20 that make needs.
    for (int i = 1; i <= 19; ++i) names.push_back("bird_" + std::to_string(i) + ".bmp");
    picturesIn(dir + "/photos", names);
    std::string flag = "canvas 3 2\nrect 0 0 3 2 #0055A4\n";
    // The content is plain text that no picture decoder would know, so the tool has to go by the
    // extension, here in capitals. The slide's name keeps its capitals as well.
    writeFile(dir + "/photos/FLAG.SHAPES", Bytes(flag.begin(), flag.end()));
    RunResult listed = tool({"new", "photos", "-o", "manifest.txt"}, dir);
    ASSERT_EQ(listed.status, 0) << listed.err;
    EXPECT_NE(textOf(dir + "/manifest.txt").find("slide photos/FLAG.SHAPES\nname FLAG\n"), std::string::npos);
    // Listing the drawing is half the matter: make has to recognise the same extension when it
    // opens the file.
    RunResult made = tool({"make", "manifest.txt", "-o", "QUIZ.LUM"}, dir);
    EXPECT_EQ(made.status, 0) << made.err;
}

TEST(SlidesNew, PicturesInSubfoldersComeInAFileManagersOrder) {
    // 20 pictures in two folders of a term's photos, one picture beside them,
    // a hidden folder and a link back up the tree, which are left out.
    std::string dir = scratchDirectory("SlidesNewFolders");
    std::vector<std::string> birds, trees;
    // Ten birds, nine trees and the pond make 20. Counting the hidden folder's picture as well
    // would give 21, and the message below would differ.
    for (int i = 1; i <= 10; ++i) birds.push_back("bird_" + std::to_string(i) + ".bmp");
    for (int i = 1; i <= 9; ++i) trees.push_back("tree_" + std::to_string(i) + ".bmp");
    picturesIn(dir + "/term/week 10", trees);
    picturesIn(dir + "/term/week 2", birds);
    picturesIn(dir + "/term", {"Pond.bmp"});
    picturesIn(dir + "/term/.thumbnails", {"bird_1.bmp"});
    // The target is resolved from the link's own folder, term/week 2, so it leads to term itself.
    // A search that followed it would meet the same pictures again and again.
    fs::create_directory_symlink("..", dir + "/term/week 2/up");
    RunResult run = tool({"new", "term", "-o", "manifest.txt"}, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    // The link is named in a message, while the hidden folder is passed over in silence; neither
    // changes the status.
    EXPECT_EQ(run.err, "lumora-slides: left out the folder \"term/week 2/up\": it is a link to a folder; copy its "
                       "pictures in\n");
    EXPECT_EQ(run.out, "lumora-slides: wrote \"manifest.txt\" with 20 pictures from \"term\"; ready for lumora-slides "
                       "make manifest.txt -o QUIZ.LUM\n");
    std::string text = textOf(dir + "/manifest.txt");
    EXPECT_NE(text.find("title term\n\nslide term/week 2/bird_1.bmp\nname bird 1\n"), std::string::npos) << text;
    // Week 2 comes before week 10 by number, as the files do within each folder.
    EXPECT_NE(text.find("slide term/week 2/bird_10.bmp\nname bird 10\n\nslide term/week 10/tree_1.bmp\nname tree 1\n"),
              std::string::npos) << text;
    // A folder's own pictures follow those of its subfolders, so Pond is last although P sorts
    // before w.
    EXPECT_NE(text.find("slide term/week 10/tree_9.bmp\nname tree 9\n\nslide term/Pond.bmp\nname Pond\n"),
              std::string::npos) << text;
    EXPECT_EQ(text.find(".thumbnails"), std::string::npos) << text;
    RunResult made = tool({"make", "manifest.txt", "-o", "QUIZ.LUM"}, dir);
    EXPECT_EQ(made.status, 0) << made.err;
}

TEST(SlidesNew, AFolderWithoutPicturesIsRefused) {
    std::string dir = scratchDirectory("SlidesNewEmpty");
    fs::create_directories(dir + "/empty");
    writeFile(dir + "/empty/readme.txt", Bytes{'h', 'i'});
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"empty", "lumora-slides: \"empty\" holds no pictures (PNG, JPEG, GIF, BMP, WebP, TIFF, PNM, AVIF or .shapes files); "
                  "put the quiz's 20 pictures in it\n"},
        {"missing", "lumora-slides: cannot read the folder \"missing\": no such folder\n"},
        {"empty/readme.txt", "lumora-slides: cannot read the folder \"empty/readme.txt\": it is not a folder\n"},
    };
    // Checks in this loop are EXPECT, so one wrong message does not hide the results of the other
    // cases.
    for (const auto& [folder, message] : cases) {
        RunResult run = tool({"new", folder, "-o", "manifest.txt"}, dir);
        EXPECT_EQ(run.status, 1) << folder;
        EXPECT_EQ(run.err, message);
    }
    // A refused folder must leave no manifest behind, not even an empty one.
    EXPECT_FALSE(fs::exists(dir + "/manifest.txt"));
}

} // namespace

// The letters of each language the code page serves, from the pictures' file
// names through new, make, check and export, and back as the same UTF-8.
TEST(SlidesNew, LettersOfEveryLanguageComeBackAsTheyWereTyped) {
    // Twenty names, one for each slide of a full quiz.
    const std::vector<std::string> names = {
        "Château",    "Müller",   "Año Señor", "São Tomé", "Città",      "Ruïne", "Ærøskøbing",
        "Þórsmörk",   "Åland",    "Plaça",     "Łódź",     "Říčany",     "Ľubochňa", "Győr Tűz",
        "Brașov Țară", "Đakovo",  "Čatež",     "İzmir Ağrı", "Şişli",    "Œuvre Ÿ",
    };
    // As macOS writes file names: the letter, then its combining mark.
    const std::string macName = "Mu\xCC\x88ller";
    std::string dir = scratchDirectory("SlidesNewLetters");
    std::vector<std::string> files;
    // Müller alone is stored in its two-part form, u followed by U+0308, so the file name differs
    // in bytes from the entry in the list.
    for (const std::string& name : names) files.push_back((name == "Müller" ? macName : name) + ".bmp");
    picturesIn(dir + "/photos", files);
    const std::string title = "Quiz «€» ¿Qué? ¡Sí!";
    RunResult made = tool({"new", "photos", "-o", "manifest.txt", "--title", title}, dir);
    ASSERT_EQ(made.status, 0) << made.err;
    std::string manifest = textOf(dir + "/manifest.txt");
    // new copies the file name's spelling as it is; the two-part form is still there at this
    // stage.
    EXPECT_NE(manifest.find("\nname " + macName + "\n"), std::string::npos) << manifest;
    // Every slide gets an info line in its own letters.
    std::string withInfo;
    // Walks the manifest line by line. It relies on the text ending in a newline: with none, find
    // would give npos, and npos + 1 wraps to 0, the start again.
    for (size_t at = 0, end; at < manifest.size(); at = end + 1) {
        end = manifest.find('\n', at);
        std::string line = manifest.substr(at, end - at);
        withInfo += line + "\n";
        // "name " is five characters long, so substr(5) is the name alone.
        if (line.rfind("name ", 0) == 0) withInfo += "info Straße in " + line.substr(5) + "\n";
    }
    writeFile(dir + "/manifest.txt", Bytes(withInfo.begin(), withInfo.end()));
    RunResult quiz = tool({"make", "manifest.txt", "-o", "QUIZ.LUM"}, dir);
    ASSERT_EQ(quiz.status, 0) << quiz.err;
    EXPECT_EQ(quiz.err, "");
    RunResult checked = tool({"check", "QUIZ.LUM"}, dir);
    EXPECT_EQ(checked.status, 0);
    // The expected beginning is 47 bytes long, the euro sign counting as three. More notes may
    // follow it, so only the start and the last line are compared.
    EXPECT_EQ(checked.out.substr(0, 47), "\"QUIZ.LUM\": note: the texts show \"\xE2\x82\xAC\" (0x80), ") << checked.out;
    EXPECT_EQ(checked.out.substr(checked.out.size() - 18), "\"QUIZ.LUM\": sound\n");

    // One byte a letter: "Łódź" is four bytes in its field.
    Bytes file = readFileBytes(dir + "/QUIZ.LUM");
    bool found = false;
    // The record's name field is read as far as its zero byte. The expected literal is split
    // before the d, since a hex escape takes every hex digit that follows and "\xF3d" would be one
    // escape.
    for (size_t i = 0; i < 20; ++i)
        found = found || std::string(reinterpret_cast<const char*>(file.data() + recordOffset(i) + SlideNameOffset)) ==
                             "\xA0\xF3" "d\xB9";
    EXPECT_TRUE(found);

    RunResult exported = tool({"export", "QUIZ.LUM", "out"}, dir);
    ASSERT_EQ(exported.status, 0) << exported.err;
    std::string back = textOf(dir + "/out/manifest.txt");
    EXPECT_NE(back.find("\ntitle " + title + "\n"), std::string::npos) << back;
    for (const std::string& name : names) {
        // The search uses the list's spelling, not macName: what make stored as single bytes comes
        // back with each letter in one piece.
        EXPECT_NE(back.find("\nname " + name + "\n"), std::string::npos) << name;
        EXPECT_NE(back.find("\ninfo Straße in " + name + "\n"), std::string::npos) << name;
    }
}
