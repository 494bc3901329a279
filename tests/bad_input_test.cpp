// The real binaries on data files and names a stranger may have made: each
// case ends with its own message and status, or plays and quits normally,
// and none hangs.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "support/console_texts.h"
#include "support/replay.h"
#include "support/slide_fixture.h"
#include "support/snap.h"

namespace {

namespace fs = std::filesystem;

// Keyboard control, Start, the info panel in the first turn (snapped), an
// answer, then ESC at the next pick and a key at the closing text.
const std::string PlayAndQuit = "key F1\nwait 600\nkey RIGHT\nkey RETURN\nwait 20\n"
                                "key F1\nwait 2\nsnap info.png\n"
                                "key UP\nkey RETURN\nwait 60\nkey ESC\nwait 20\nkey F5\nwait 200\n";

enum class Ends { NoSuchFile, NoSlideFile, NoFont, Plays };
enum class Info { Shown, Sorry, NotSeen };

using Prepare = std::function<std::string(const std::string& dir)>; // alters the quiz, gives the argument

struct BadInput {
    const char* name;
    Prepare prepare;
    Ends ends;
    Info info = Info::NotSeen;
    const char* warning = nullptr; // expected on standard error
};

Prepare named(const std::string& argument) {
    return [argument](const std::string&) { return argument; };
}

// `file` of the quiz directory (there or not) becomes a directory.
Prepare asDirectory(const std::string& file, const std::string& argument = "QUIZ.LUM") {
    return [=](const std::string& dir) {
        fs::remove(dir + "/" + file);
        fs::create_directory(dir + "/" + file);
        return argument;
    };
}

Prepare cutTo(const std::string& file, size_t bytes, const std::string& argument = "QUIZ.LUM") {
    return [=](const std::string& dir) {
        std::vector<uint8_t> data = readFileBytes(dir + "/" + file);
        data.resize(bytes);
        writeFile(dir + "/" + file, data);
        return argument;
    };
}

Prepare grownBy(const std::string& file, size_t bytes) {
    return [=](const std::string& dir) {
        std::vector<uint8_t> data = readFileBytes(dir + "/" + file);
        data.resize(data.size() + bytes);
        writeFile(dir + "/" + file, data);
        return std::string("QUIZ.LUM");
    };
}

Prepare without(const std::string& file) {
    return [file](const std::string& dir) {
        fs::remove(dir + "/" + file);
        return std::string("QUIZ.LUM");
    };
}

// The quiz renamed; its info file follows the rule and keeps the name whole.
Prepare renamedTo(const std::string& name) {
    return [name](const std::string& dir) {
        fs::rename(dir + "/QUIZ.LUM", dir + "/" + name);
        fs::rename(dir + "/QUIZ.LUM.INF", dir + "/" + name + ".INF");
        return name;
    };
}

// Bytes 128 to 255 filling every title, name and info field, none terminated.
std::string unterminatedHighBytes(const std::string& dir) {
    std::vector<uint8_t> slides = readFileBytes(dir + "/QUIZ.LUM");
    auto fill = [](uint8_t* field, size_t bytes, int seed) {
        for (size_t i = 0; i < bytes; ++i) field[i] = static_cast<uint8_t>(128 + (seed + i * 5) % 128);
    };
    fill(slides.data() + 5, 30, 0);
    for (int i = 0; i < 20; ++i) fill(slides.data() + 35 + i * 16800 + 16768, 32, i);
    writeFile(dir + "/QUIZ.LUM", slides);
    std::vector<uint8_t> info(3360);
    fill(info.data(), info.size(), 7);
    writeFile(dir + "/QUIZ.LUM.INF", info);
    return "QUIZ.LUM";
}

// A relative name of `length` bytes, made through directories of at most 200
// bytes each, with a slide file behind it. The whole name stays below the
// system's path limit; the info file's name ".INF" longer passes it.
Prepare deepName(size_t length) {
    return [length](const std::string& dir) {
        std::vector<uint8_t> slides = readFileBytes(dir + "/QUIZ.LUM");
        int at = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
        std::string name;
        while (length - name.size() > 201) {
            std::string part(200, 'd');
            ::mkdirat(at, part.c_str(), 0755);
            int next = ::openat(at, part.c_str(), O_RDONLY | O_DIRECTORY);
            ::close(at);
            at = next;
            name += part + "/";
        }
        std::string file(length - name.size(), 'q');
        int out = ::openat(at, file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        EXPECT_GE(out, 0) << "cannot make the deep slide file";
        EXPECT_EQ(::write(out, slides.data(), slides.size()), static_cast<ssize_t>(slides.size()));
        ::close(out);
        ::close(at);
        return name + file;
    };
}

const BadInput Cases[] = {
    {"directory as slide file", asDirectory("ADIR", "ADIR"), Ends::NoSuchFile},
    {"/dev/null as slide file", named("/dev/null"), Ends::NoSlideFile},
    {"empty slide file", cutTo("QUIZ.LUM", 0), Ends::NoSlideFile},
    {"an option-like name that is no file", named("--play"), Ends::NoSuchFile},
    {"name with spaces", renamedTo("my garden quiz.lum"), Ends::Plays, Info::Shown},
    {"name with non-ASCII bytes", renamedTo("quiz\xC3\xA9\xFF\x80.lum"), Ends::Plays, Info::Shown},
    {"name with a leading dash", renamedTo("-quiz.lum"), Ends::Plays, Info::Shown},
    {"info name past the path limit", deepName(PATH_MAX - 3), Ends::Plays, Info::Sorry},
    {"slide name past the path limit", named(std::string(PATH_MAX + 100, 'q')), Ends::NoSuchFile},
    {"SMALL.FNT missing", without("SMALL.FNT"), Ends::NoFont},
    {"SMALL.FNT a directory", asDirectory("SMALL.FNT"), Ends::NoFont},
    {"SMALL.FNT short", cutTo("SMALL.FNT", 100), Ends::Plays},
    {"info file short", cutTo("QUIZ.LUM.INF", 100), Ends::Plays, Info::NotSeen, "the info file is not 3360 bytes long"},
    {"info file long", grownBy("QUIZ.LUM.INF", 1), Ends::Plays, Info::NotSeen, "the info file is not 3360 bytes long"},
    {"info file a directory", asDirectory("QUIZ.LUM.INF"), Ends::Plays, Info::Sorry},
    {"unterminated fields of bytes 128 to 255", unterminatedHighBytes, Ends::Plays},
    {"only the magic", cutTo("QUIZ.LUM", 5), Ends::Plays, Info::Shown, "holds 0 complete slides of 20"},
};

// Red ink (the info text's colour) in the rows of the first info line, or in
// the rows of the notice that there is none.
bool redInRows(const Snap& snap, int top) {
    for (int y = top; y < top + 8; ++y)
        for (int x = 171; x <= 310; ++x)
            if (snap.at(x, y) == 1) return true;
    return false;
}

void expectInfo(const std::string& dir, Info info, const char* name) {
    if (info == Info::NotSeen) return;
    Snap snap;
    ASSERT_TRUE(readSnap(dir + "/info.png", &snap)) << name;
    EXPECT_EQ(redInRows(snap, 35), info == Info::Shown) << name;
    EXPECT_TRUE(redInRows(snap, 60)) << name; // an info line, or the notice
}

std::string expectedOutput(Ends ends) {
    switch (ends) {
    case Ends::NoSuchFile: return NotFound;
    case Ends::NoSlideFile: return NotSlideFile;
    case Ends::NoFont: return FontMissing;
    case Ends::Plays: return Loaded;
    }
    return {};
}

constexpr int Timeout = 30;

// A copy of the build's program alone in its folder: the build's own finds
// SMALL.FNT beside it, and the cases decide where the font is.
std::string aloneCopy(const std::string& name) {
    std::string folder = scratchDirectory("alone_" + name);
    fs::copy_file(buildPath(name), folder + "/" + name, fs::copy_options::overwrite_existing);
    return folder + "/" + name;
}

TEST(BadInput, ReplayEndsWithItsMessageAndStatus) {
    const std::string program = aloneCopy("lumora-replay");
    for (const BadInput& c : Cases) {
        std::string dir = quizDirectory("bad_replay");
        std::string argument = c.prepare(dir);
        std::string script = dir + "/play.script";
        writeFile(script, std::vector<uint8_t>(PlayAndQuit.begin(), PlayAndQuit.end()));
        RunResult run = runProgram(program, {script, argument}, dir, Timeout);
        ASSERT_NE(run.status, -2) << c.name << ": hung";
        if (c.ends == Ends::Plays) {
            EXPECT_EQ(run.status, 0) << c.name << "\n" << run.err;
            EXPECT_EQ(run.out.rfind(Loaded, 0), 0u) << c.name;
            EXPECT_NE(run.out.find("Bye for now !"), std::string::npos) << c.name;
            expectInfo(dir, c.info, c.name);
        } else {
            EXPECT_EQ(run.status, 2) << c.name;
            EXPECT_EQ(run.out, expectedOutput(c.ends)) << c.name;
        }
        if (c.warning) {
            EXPECT_NE(run.err.find(c.warning), std::string::npos) << c.name << "\n" << run.err;
        } else {
            EXPECT_EQ(run.err.find("warning"), std::string::npos) << c.name << "\n" << run.err;
        }
    }
}

// A pipe, as `lumora <(zcat quiz.gz)` gives: the loader waits for data that
// comes late and in pieces, and loads it whole.
TEST(BadInput, SlideFileFromAPipeLoadsWhole) {
    std::string dir = quizDirectory("pipe");
    std::vector<uint8_t> slides = readFileBytes(dir + "/QUIZ.LUM");
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ::fcntl(fds[1], F_SETFD, FD_CLOEXEC);
    std::signal(SIGPIPE, SIG_IGN); // a reader gone early ends the writer with an error
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        for (size_t at = 0; at < slides.size(); at += 5000) {
            if (::write(fds[1], slides.data() + at, std::min<size_t>(5000, slides.size() - at)) < 0) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ::close(fds[1]);
    });
    RunResult run = runReplay("", {"/dev/fd/" + std::to_string(fds[0])}, dir);
    ::close(fds[0]);
    writer.join();
    EXPECT_EQ(run.out, Loaded);
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(run.err.find("warning"), std::string::npos) << run.err;
}

// The window program reads its files before it opens a window, so with no
// display at all it ends the same way, or fails cleanly after loading.
TEST(BadInput, WindowProgramEndsTheSameBeforeItsWindow) {
    if (!fs::exists(buildPath("lumora"))) GTEST_SKIP() << "built without the window program";
    const std::string program = aloneCopy("lumora");
    ::setenv("SDL_VIDEODRIVER", "no-such-display", 1);
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    for (const BadInput& c : Cases) {
        std::string dir = quizDirectory("bad_window");
        std::string argument = c.prepare(dir);
        RunResult run = runProgram(program, {argument}, dir, Timeout);
        EXPECT_EQ(run.status, 2) << c.name << "\n" << run.err;
        EXPECT_EQ(run.out, expectedOutput(c.ends)) << c.name;
        if (c.ends == Ends::Plays) {
            EXPECT_NE(run.err.find("window"), std::string::npos) << c.name << "\n" << run.err;
        }
    }
}

} // namespace
