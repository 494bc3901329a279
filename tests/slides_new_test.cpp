// lumora-slides new: a manifest to edit from a folder of pictures, each text
// checked as make checks it, ready for make when the folder holds 20.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/replay.h"
#include "support/slide_fixture.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

void picturesIn(const std::string& folder, const std::vector<std::string>& names) {
    fs::create_directories(folder);
    for (const std::string& name : names) writeFile(folder + "/" + name, greyBmp());
}

TEST(SlidesNew, NamesComeFromTheFileNamesInNameOrder) {
    std::string dir = scratchDirectory("SlidesNewNames");
    picturesIn(dir + "/My_Holiday-2024", {"kite 10.png", "kite 2.JPG", "Z\xC3\xBCrich_lake--view.bmp",
                                          "Old_wooden_pier_at_golden_hour.gif", "Kite_2.webp", ".hidden.png", "notes.txt"});
    writeFile(dir + "/My_Holiday-2024/IMG_0001.HEIC", greyBmp());
    RunResult run = tool({"new", "My_Holiday-2024", "-o", "manifest.txt"}, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "lumora-slides: left out \"My_Holiday-2024/IMG_0001.HEIC\": lumora-slides cannot read it; save it "
                       "as JPEG or PNG\n");
    EXPECT_EQ(run.out, "lumora-slides: wrote \"manifest.txt\" with 5 pictures from \"My_Holiday-2024\"; a quiz has exactly "
                       "20 slides: add 15; 2 lines need changing first (see the comment above each)\n");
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
              "# make refuses the next line: name \"Old wooden pier at golden hour\" is too wide for a button: \"Old "
              "wooden pier at\" fits (141 pixels wide, 97 fit; 30 bytes long, at most 31)\n"
              "name Old wooden pier at golden hour\n"
              "\nslide My_Holiday-2024/Z\xC3\xBCrich_lake--view.bmp\nname Z\xC3\xBCrich lake view\n");
}

TEST(SlidesNew, TwentyPicturesAreReadyForMake) {
    std::string dir = scratchDirectory("SlidesNewTwenty");
    std::vector<std::string> names;
    for (int i = 1; i <= 21; ++i) names.push_back("bird_" + std::to_string(i) + ".bmp");
    picturesIn(dir + "/photos", names);
    fs::create_directories(dir + "/quiz");
    RunResult more = tool({"new", "photos", "-o", "quiz/manifest.txt", "--title", "Garden Birds"}, dir);
    ASSERT_EQ(more.status, 0) << more.err;
    EXPECT_EQ(more.out, "lumora-slides: wrote \"quiz/manifest.txt\" with 21 pictures from \"photos\"; a quiz has exactly "
                        "20 slides: remove 1\n");

    fs::remove(dir + "/photos/bird_21.bmp");
    RunResult ready = tool({"new", "photos", "-o", "quiz/manifest.txt", "--title=Garden Birds", "--force"}, dir);
    ASSERT_EQ(ready.status, 0) << ready.err;
    EXPECT_EQ(ready.out, "lumora-slides: wrote \"quiz/manifest.txt\" with 20 pictures from \"photos\"; ready for "
                         "lumora-slides make quiz/manifest.txt -o QUIZ.LUM\n");
    std::string text = textOf(dir + "/quiz/manifest.txt");
    EXPECT_NE(text.find("title Garden Birds\n\nslide ../photos/bird_1.bmp\nname bird 1\n\nslide ../photos/bird_2.bmp\n"),
              std::string::npos) << text;
    RunResult made = tool({"make", "quiz/manifest.txt", "-o", "QUIZ.LUM"}, dir);
    EXPECT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(tool({"check", "QUIZ.LUM"}, dir).out, "QUIZ.LUM: sound\n");
}

TEST(SlidesNew, AFolderWithoutPicturesIsRefused) {
    std::string dir = scratchDirectory("SlidesNewEmpty");
    fs::create_directories(dir + "/empty");
    writeFile(dir + "/empty/readme.txt", Bytes{'h', 'i'});
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"empty", "lumora-slides: \"empty\" holds no pictures (PNG, JPEG, GIF, BMP, WebP, TIFF, PNM or .shapes files); "
                  "put the quiz's 20 pictures in it\n"},
        {"missing", "lumora-slides: cannot read the folder \"missing\": no such folder\n"},
        {"empty/readme.txt", "lumora-slides: cannot read the folder \"empty/readme.txt\": it is not a folder\n"},
    };
    for (const auto& [folder, message] : cases) {
        RunResult run = tool({"new", folder, "-o", "manifest.txt"}, dir);
        EXPECT_EQ(run.status, 1) << folder;
        EXPECT_EQ(run.err, message);
    }
    EXPECT_FALSE(fs::exists(dir + "/manifest.txt"));
}

} // namespace
