// Where an installed program finds its files: SMALL.FNT and the quiz in the
// current folder first, else in the data folder beside the program's own
// folder (share/lumora, quizzes/ for quizzes); the info file beside the quiz
// that was found. The program runs from a scratch installation, which also
// shows that an installation moved elsewhere works. Where nothing is
// installed (a build tree), the program's own folder is the data folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/console_texts.h"
#include "support/replay.h"
#include "support/slide_fixture.h"

namespace fs = std::filesystem;

namespace {

// Keyboard, Start, the info panel of the first turn (snapped), ESC.
const std::string PlayAndQuit = "key F1\nwait 600\nkey RIGHT\nkey RETURN\nwait 20\n"
                                "key F1\nwait 2\nsnap info.png\nkey ESC\nwait 20\nkey SPACE\nwait 200\n";

enum class Ends { Plays, FontMissing, NotFound, NotSlideFile };
enum class Info { Shown, Sorry, NotSeen };

struct LookupCase {
    const char* name;
    std::vector<std::string> here;      // in the current folder; a trailing '/' makes a directory
    std::vector<std::string> installed; // in share/lumora; "BAD.LUM" holds no slide file
    std::string argument;
    Ends ends;
    Info info = Info::NotSeen;
    std::vector<std::string> beside = {}; // in the program's own folder
};

const LookupCase Cases[] = {
    {"font installed, quiz here", {"QUIZ.LUM", "QUIZ.LUM.INF"}, {"SMALL.FNT"}, "QUIZ.LUM", Ends::Plays, Info::Shown},
    {"quiz installed, font here", {"SMALL.FNT"}, {"quizzes/QUIZ.LUM", "quizzes/QUIZ.LUM.INF"}, "QUIZ.LUM",
     Ends::Plays, Info::Shown},
    {"everything installed, started from an empty folder", {},
     {"SMALL.FNT", "quizzes/QUIZ.LUM", "quizzes/QUIZ.LUM.INF"}, "QUIZ.LUM", Ends::Plays, Info::Shown},
    {"a quiz in a folder of the installed quizzes", {}, {"SMALL.FNT", "quizzes/flags/QUIZ.LUM"}, "flags/QUIZ.LUM",
     Ends::Plays, Info::Sorry},
    {"the info file only beside the installed quiz counts", {"SMALL.FNT", "QUIZ.LUM.INF"}, {"quizzes/QUIZ.LUM"},
     "QUIZ.LUM", Ends::Plays, Info::Sorry},
    {"a font here comes first, even one that cannot be read", {"SMALL.FNT/", "QUIZ.LUM"}, {"SMALL.FNT"},
     "QUIZ.LUM", Ends::FontMissing},
    {"a quiz here comes first", {"SMALL.FNT", "BAD.LUM"}, {"quizzes/QUIZ.LUM"}, "BAD.LUM", Ends::NotSlideFile},
    {"the font nowhere", {"QUIZ.LUM"}, {"quizzes/QUIZ.LUM"}, "QUIZ.LUM", Ends::FontMissing},
    {"the quiz nowhere", {"SMALL.FNT"}, {"SMALL.FNT", "quizzes/OTHER.LUM"}, "QUIZ.LUM", Ends::NotFound},
    {"a name from the root is only taken as given", {"SMALL.FNT"}, {"quizzes/QUIZ.LUM"},
     "/nonexistent-lumora-folder/QUIZ.LUM", Ends::NotFound},
    {"an empty name is no quiz, even with quizzes installed", {"SMALL.FNT"}, {"quizzes/QUIZ.LUM"}, "",
     Ends::NotFound},
    {"a build tree: the font beside the program", {"QUIZ.LUM", "QUIZ.LUM.INF"}, {}, "QUIZ.LUM", Ends::Plays,
     Info::Shown, {"SMALL.FNT"}},
    {"a build tree: a font here still comes first", {"SMALL.FNT/", "QUIZ.LUM"}, {}, "QUIZ.LUM", Ends::FontMissing,
     Info::NotSeen, {"SMALL.FNT"}},
    {"beside the program counts only where nothing is installed", {"QUIZ.LUM"}, {"quizzes/OTHER.LUM"}, "QUIZ.LUM",
     Ends::FontMissing, Info::NotSeen, {"SMALL.FNT"}},
};

// Puts `file` (its contents from the reference quiz folder) at `path`.
void place(const std::string& source, const std::string& path, const std::string& file) {
    fs::create_directories(fs::path(path).parent_path());
    if (!file.empty() && file.back() == '/') {
        fs::create_directories(path);
        return;
    }
    std::string name = fs::path(file).filename().string();
    if (name == "BAD.LUM" || name == "OTHER.LUM") {
        writeFile(path, {'n', 'o', 't', ' ', 'a', ' ', 'q', 'u', 'i', 'z'});
        if (name == "OTHER.LUM") fs::copy_file(source + "/QUIZ.LUM", path, fs::copy_options::overwrite_existing);
        return;
    }
    fs::copy_file(source + "/" + name, path);
}

std::string expectedOutput(Ends ends) {
    switch (ends) {
    case Ends::Plays: return Loaded;
    case Ends::FontMissing: return FontMissing;
    case Ends::NotFound: return NotFound;
    case Ends::NotSlideFile: return NotSlideFile;
    }
    return {};
}

// The info panel as the quiz with and without its info file shows it.
std::vector<uint8_t> referenceInfoSnap(bool withInfo) {
    std::string dir = quizDirectory(withInfo ? "lookup_info" : "lookup_noinfo", {}, withInfo);
    RunResult run = runReplay(PlayAndQuit, {"QUIZ.LUM"}, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    return readFileBytes(dir + "/info.png");
}

TEST(DataLookup, FilesAreFoundHereFirstThenInTheInstalledDataFolder) {
    const std::string source = quizDirectory("lookup_source");
    const std::vector<uint8_t> shown = referenceInfoSnap(true), sorry = referenceInfoSnap(false);
    ASSERT_FALSE(shown.empty() || shown == sorry) << "the info panels do not tell the info file's presence apart";
    for (const LookupCase& c : Cases) {
        std::string root = scratchDirectory("lookup");
        std::string program = root + "/usr/bin/lumora-replay", data = root + "/usr/share/lumora", here = root + "/here";
        fs::create_directories(root + "/usr/bin");
        fs::create_directories(here);
        fs::copy_file(buildPath("lumora-replay"), program);
        for (const std::string& file : c.here) place(source, here + "/" + file, file);
        for (const std::string& file : c.installed) place(source, data + "/" + file, file);
        for (const std::string& file : c.beside) place(source, root + "/usr/bin/" + file, file);
        std::string script = root + "/play.script";
        writeFile(script, std::vector<uint8_t>(PlayAndQuit.begin(), PlayAndQuit.end()));

        RunResult run = runProgram(program, {script, c.argument}, here, 30);
        if (c.ends == Ends::Plays) {
            EXPECT_EQ(run.status, 0) << c.name << "\n" << run.err;
            EXPECT_EQ(run.out.rfind(Loaded, 0), 0u) << c.name << "\n" << run.out;
            std::vector<uint8_t> info = readFileBytes(here + "/info.png");
            EXPECT_TRUE(info == (c.info == Info::Shown ? shown : sorry)) << c.name << ": the wrong info panel";
        } else {
            EXPECT_EQ(run.status, 2) << c.name;
            EXPECT_EQ(run.out, expectedOutput(c.ends)) << c.name;
        }
        if (c.ends == Ends::FontMissing) {
            // Standard error says where the font was looked for.
            EXPECT_NE(run.err.find("(\"" + fs::canonical(here).string() + "\")"), std::string::npos) << c.name << run.err;
            std::string folder = c.installed.empty() ? root + "/usr/bin" : data;
            EXPECT_NE(run.err.find("\"" + folder + "/SMALL.FNT\""), std::string::npos) << c.name << "\n" << run.err;
        }
        fs::remove_all(root);
    }
}

} // namespace
