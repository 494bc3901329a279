// lumora-slides among other users, hostile files and sudden deaths: no link
// or race sends a write elsewhere, no file's text reaches the terminal as a
// command, no FIFO or device holds it up, and a run killed between its two
// renames is put right by the next.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include <pwd.h>
#include <zlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include "commands/memory_limit.h"
#include "data/quiz_format.h"
#include "decoders/decode_picture.h"
#include "picture/picture.h"
#include "support/replay.h"
#include "support/slide_fixture.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// A manifest of 20 grey pictures; `tag` goes into the names, so that two
// manifests make two different pairs.
std::string manifest(const std::string& tag = "", bool info = true) {
    std::string text = "title Hostile\n";
    for (int i = 1; i <= 20; ++i)
        text += "slide p" + std::to_string(i) + ".bmp\nname " + tag + "Name " + std::to_string(i) + "\n" +
                (info ? "info " + tag + "Line\n" : "");
    return text;
}

// The game's font (for sheet), 20 pictures and a manifest of them.
std::string makeFolder(const std::string& name) {
    std::string dir = quizDirectory(name, {}, false);
    fs::remove(dir + "/QUIZ.LUM");
    for (int i = 1; i <= 20; ++i) writeFile(dir + "/p" + std::to_string(i) + ".bmp", greyBmp());
    writeFile(dir + "/manifest.txt", bytesOf(manifest()));
    return dir;
}

std::string hashOf(const std::string& path) {
    uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (uint8_t b : readFileBytes(path)) hash = (hash ^ b) * 1099511628211ull;
    return std::to_string(hash);
}

// Every entry under `dir`: links as their text, files by a hash of their bytes.
std::map<std::string, std::string> snapshot(const std::string& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        std::string name = entry.path().lexically_relative(dir).string();
        if (entry.is_symlink()) files[name] = "-> " + fs::read_symlink(entry.path()).string();
        else if (entry.is_directory()) files[name] = "folder";
        else files[name] = hashOf(entry.path().string());
    }
    return files;
}

// Text that a terminal would take as commands: a window title, the cursor
// hidden, a colour, a C1 introducer and a bell.
const std::string Hostile = "\x1b]0;owned\x07\x1b[?25l\x1b[31m";

TEST(SlidesHostile, TextFromFilesReachesTheTerminalAsVisibleEscapes) {
    SlideFixture fixture;
    fixture.title = "T\x1b]0;x\x07";
    for (int i = 1; i <= 20; ++i) fixture.names.push_back("N" + std::to_string(i));
    fixture.names[3] = "A\x1b[?25l";
    std::string dir = quizDirectory("SlidesEscapes", fixture);
    Bytes info = infoFixtureBytes();
    std::copy(Hostile.begin(), Hostile.begin() + 12, info.begin() + infoLineOffset(5, 0));
    writeFile(dir + "/QUIZ.LUM.INF", info);
    for (int i = 1; i <= 20; ++i) writeFile(dir + "/p" + std::to_string(i) + ".bmp", greyBmp());
    writeFile(dir + "/e.shapes", bytesOf("canvas 10 10\nrect 0 0 \x1b[2J 4 #ff0000\n"));
    std::string named = manifest();
    named.replace(named.find("p5.bmp"), 6, "e.shapes");
    named.replace(named.find("p6.bmp"), 6, "\x1b[1mgone.png");
    named.replace(named.find("name Name 7\n"), 12, "name \xc2\x9b" "5m\n");
    writeFile(dir + "/manifest.txt", bytesOf(named));
    writeFile(dir + "/nul.txt", bytesOf(std::string("title T\nslide p1.bmp\nname N\0x\n", 30)));
    const struct {
        std::vector<std::string> arguments;
        std::string shows; // somewhere in what is printed
    } cases[] = {
        {{"check", "QUIZ.LUM"}, "title \"T\\x1b]0;x\\x07\""},
        {{"check", "QUIZ.LUM"}, "slide 4 name \"A\\x1b[?25l\""},
        {{"check", "QUIZ.LUM"}, "slide 6 info line 1 \"\\x1b]0;owned\\x07\\x1b["},
        {{"check", "manifest.txt"}, "\"\\x1b[1mgone.png\""},
        {{"check", "manifest.txt"}, "\\xc2\\x9b5m"},
        {{"check", "manifest.txt"}, "\"\\x1b[2J\" is not a number"},
        {{"check", "nul.txt"}, "name holds a NUL byte at position 2"},
        {{"export", "QUIZ.LUM", "out\x1b[8m"}, "out\\x1b[8m"},
    };
    for (const auto& c : cases) {
        RunResult run = tool(c.arguments, dir);
        std::string all = run.out + run.err;
        EXPECT_EQ(all.find('\x1b'), std::string::npos) << c.arguments[1] << ": " << all;
        EXPECT_EQ(all.find('\x07'), std::string::npos) << c.arguments[1];
        EXPECT_EQ(all.find("\xc2\x9b"), std::string::npos) << c.arguments[1];
        EXPECT_NE(all.find(c.shows), std::string::npos) << c.shows << " in:\n" << all;
    }
    // A picture named with a control character or a line break is left out
    // of a new manifest, with a note naming it.
    fs::create_directories(dir + "/photos");
    writeFile(dir + "/photos/a\x1b[2Jb.bmp", greyBmp());
    writeFile(dir + "/photos/two\nlines.bmp", greyBmp());
    writeFile(dir + "/photos/plain.bmp", greyBmp());
    RunResult made = tool({"new", "photos", "-o", "new.txt"}, dir);
    EXPECT_EQ(made.status, 0) << made.err;
    EXPECT_NE(made.err.find("left out \"photos/a\\x1b[2Jb.bmp\": its name holds a control character; rename it"),
              std::string::npos) << made.err;
    EXPECT_NE(made.err.find("left out \"photos/two\\x0alines.bmp\": its name holds a line break; rename it"),
              std::string::npos) << made.err;
    EXPECT_EQ(textOf(dir + "/new.txt").find("lines.bmp"), std::string::npos);
    EXPECT_EQ(textOf(dir + "/new.txt").find('\x1b'), std::string::npos);
    EXPECT_NE(textOf(dir + "/new.txt").find("slide photos/plain.bmp"), std::string::npos);
}

// Every input is refused at once when it is a FIFO (which would wait for a
// writer forever) or a device (which has no end).
TEST(SlidesHostile, FifosAndDevicesAreRefusedAtOnce) {
    std::string dir = quizDirectory("SlidesFifos");
    for (int i = 1; i <= 20; ++i) writeFile(dir + "/p" + std::to_string(i) + ".bmp", greyBmp());
    std::string pictures = manifest("", false);
    ASSERT_EQ(::mkfifo((dir + "/f").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir + "/zero.png");
    ASSERT_EQ(::mkfifo((dir + "/F.LUM").c_str(), 0600), 0);
    fs::copy_file(dir + "/QUIZ.LUM", dir + "/I.LUM");
    ASSERT_EQ(::mkfifo((dir + "/I.LUM.INF").c_str(), 0600), 0);
    auto naming = [&](const std::string& picture) {
        std::string text = pictures;
        text.replace(text.find("p3.bmp"), 6, picture);
        return text;
    };
    ASSERT_EQ(::mkfifo((dir + "/f.png").c_str(), 0600), 0);
    writeFile(dir + "/fifo-picture.txt", bytesOf(naming("f.png")));
    writeFile(dir + "/device-picture.txt", bytesOf(naming("zero.png")));
    writeFile(dir + "/fifo-shapes.txt", bytesOf(naming("f.shapes")));
    ASSERT_EQ(::mkfifo((dir + "/f.shapes").c_str(), 0600), 0);
    const struct {
        std::vector<std::string> arguments;
        std::string says;
    } cases[] = {
        {{"check", "f"}, "\"f\": it is a FIFO, not a file\n"},
        {{"check", "/dev/zero"}, "\"/dev/zero\": it is a device, not a file\n"},
        {{"check", "I.LUM"}, "\"I.LUM\": info file \"I.LUM.INF\": it is a FIFO, not an info file\n"},
        {{"make", "f", "-o", "Q.LUM"}, "lumora-slides: \"f\": it is a FIFO, not a manifest\n"},
        {{"make", "/dev/zero", "-o", "Q.LUM"}, "lumora-slides: \"/dev/zero\": it is a device, not a manifest\n"},
        {{"make", "fifo-picture.txt", "-o", "Q.LUM"}, "\"f.png\": it is a FIFO, not a picture file\n"},
        {{"make", "device-picture.txt", "-o", "Q.LUM"}, "\"zero.png\": it is a device, not a picture file\n"},
        {{"make", "fifo-shapes.txt", "-o", "Q.LUM"}, "\"f.shapes\": it is a FIFO, not a picture file\n"},
        {{"export", "F.LUM", "out"}, "lumora-slides: \"F.LUM\": it is a FIFO, not a file\n"},
        {{"export", "I.LUM", "out2"}, "\"I.LUM.INF\": it is a FIFO, not an info file\n"},
        {{"page", "F.LUM", "-o", "p.html"}, "lumora-slides: \"F.LUM\": it is a FIFO, not a file\n"},
        {{"sheet", "F.LUM", "-o", "s.png"}, "lumora-slides: \"F.LUM\": it is a FIFO, not a file\n"},
        {{"sheet", "I.LUM", "-o", "s.png"}, "lumora-slides: \"I.LUM.INF\": it is a FIFO, not an info file\n"},
        {{"sheet", "/dev/null", "-o", "s.png"}, "lumora-slides: \"/dev/null\": it is a device, not a file\n"},
    };
    for (const auto& c : cases) {
        auto started = std::chrono::steady_clock::now();
        RunResult run = runProgram(buildPath("lumora-slides"), c.arguments, dir, 20);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(15)) << c.arguments[1] << " hung";
        EXPECT_EQ(run.status, 1) << c.arguments[0] << " " << c.arguments[1];
        std::string all = run.out + run.err;
        EXPECT_NE(all.find(c.says), std::string::npos) << c.says << " in:\n" << all;
    }
    writeFile(dir + "/replay.script", bytesOf("key Escape\n"));
    RunResult replay = runProgram(buildPath("lumora-replay"), {"f", "QUIZ.LUM"}, dir, 20);
    EXPECT_NE(replay.status, -2) << "lumora-replay waited on a FIFO for its script";
    EXPECT_NE(replay.err.find("\"f\": it is a FIFO, not a file"), std::string::npos) << replay.err;
}

// Killed at each step of placing the pair, make leaves the old pair or the
// new one; the next command on that output puts it whole and says which.
TEST(SlidesHostile, APairTornByAKillIsPutRightByTheNextRun) {
    const struct {
        int step;
        bool newPair;
        std::string says;
    } cases[] = {
        {1, false, "the old files stay, as they were"},
        {2, true, "the new files are now in place"},
        {3, true, "the new files are now in place"},
    };
    for (const auto& c : cases) {
        std::string dir = makeFolder("SlidesTorn");
        ASSERT_EQ(tool({"make", "manifest.txt", "-o", "QUIZ.LUM"}, dir).status, 0);
        std::map<std::string, std::string> oldPair = {{"QUIZ.LUM", hashOf(dir + "/QUIZ.LUM")},
                                                      {"QUIZ.LUM.INF", hashOf(dir + "/QUIZ.LUM.INF")}};
        writeFile(dir + "/other.txt", bytesOf(manifest("New ")));
        ::setenv("LUMORA_SLIDES_KILL_AT", std::to_string(c.step).c_str(), 1);
        RunResult killed = tool({"make", "other.txt", "-o", "QUIZ.LUM"}, dir);
        ::unsetenv("LUMORA_SLIDES_KILL_AT");
        ASSERT_EQ(killed.status, 128 + SIGKILL) << "step " << c.step;
        // The next command is refused after the repair (a picture is missing), so what it put back shows.
        fs::rename(dir + "/p20.bmp", dir + "/gone.bmp");
        RunResult next = tool({"make", "manifest.txt", "-o", "QUIZ.LUM"}, dir);
        EXPECT_EQ(next.status, 1);
        EXPECT_EQ(next.err.rfind("lumora-slides: an earlier run was stopped while it replaced \"QUIZ.LUM\" and "
                                 "\"QUIZ.LUM.INF\": " + c.says + "; removed what it left\n", 0), 0u)
            << "step " << c.step << ": " << next.err;
        fs::rename(dir + "/gone.bmp", dir + "/p20.bmp");
        std::map<std::string, std::string> pair = {{"QUIZ.LUM", hashOf(dir + "/QUIZ.LUM")},
                                                   {"QUIZ.LUM.INF", hashOf(dir + "/QUIZ.LUM.INF")}};
        if (c.newPair) {
            EXPECT_NE(pair["QUIZ.LUM"], oldPair["QUIZ.LUM"]) << "step " << c.step;
            EXPECT_NE(pair["QUIZ.LUM.INF"], oldPair["QUIZ.LUM.INF"]) << "step " << c.step;
            EXPECT_NE(tool({"check", "QUIZ.LUM"}, dir).out.find("sound"), std::string::npos);
        } else {
            EXPECT_EQ(pair, oldPair) << "step " << c.step;
        }
        auto left = snapshot(dir);
        for (const auto& [name, hash] : left)
            EXPECT_TRUE(name == "QUIZ.LUM" || name == "QUIZ.LUM.INF" || name == "manifest.txt" || name == "other.txt" ||
                        name == "SMALL.FNT" || name.ends_with(".bmp"))
                << "left behind: " << name;
        EXPECT_EQ(tool({"make", "manifest.txt", "-o", "QUIZ.LUM"}, dir).err, "") << "repaired once only";
    }
}

// A second process flips the output link between the quiz and a letter as
// fast as it can while make runs 200 times: the letter never changes.
TEST(SlidesHostile, AFlippingLinkNeverRedirectsTheWrite) {
    std::string dir = makeFolder("SlidesFlip");
    writeFile(dir + "/manifest.txt", bytesOf(manifest("", false)));
    ASSERT_EQ(tool({"make", "manifest.txt", "-o", "A.LUM"}, dir).status, 0);
    writeFile(dir + "/B.txt", bytesOf("Dear parents,\n"));
    fs::create_symlink("A.LUM", dir + "/L.LUM");
    auto before = snapshot(dir);
    pid_t flipper = ::fork();
    if (flipper == 0) {
        for (bool toLetter = true;; toLetter = !toLetter) {
            std::string next = dir + "/L.next";
            ::unlink(next.c_str());
            if (::symlink(toLetter ? "B.txt" : "A.LUM", next.c_str()) == 0) ::rename(next.c_str(), (dir + "/L.LUM").c_str());
        }
    }
    int made = 0, refused = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (int i = 0; i < 200 && std::chrono::steady_clock::now() < deadline; ++i) {
        RunResult run = tool({"make", "manifest.txt", "-o", "L.LUM", "--jobs", "1"}, dir);
        (run.status == 0 ? made : refused)++;
        if (run.status != 0) {
            EXPECT_NE(run.err.find("cannot write the quiz to \"L.LUM\": it is not a slide file"), std::string::npos) << run.err;
        }
    }
    ::kill(flipper, SIGKILL);
    ::waitpid(flipper, nullptr, 0);
    EXPECT_EQ(made + refused, 200) << "timed out";
    auto after = snapshot(dir);
    after.erase("L.LUM"), before.erase("L.LUM");
    after.erase("L.next");
    EXPECT_EQ(after, before) << made << " made, " << refused << " refused";
}

// Another user's link in a sticky folder anyone may write to (/tmp's kind)
// is not followed, whoever runs the tool, as the kernel would not follow it
// with fs.protected_symlinks on. The tool keeps that rule itself, so it holds
// whatever the machine's setting.
TEST(SlidesHostile, AnotherUsersLinkInASharedFolderIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make a second user (useradd)";
    std::string user = "lumora-t" + std::to_string(::getpid());
    if (std::system(("useradd --system --no-create-home --shell /usr/sbin/nologin " + user + " 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "useradd failed";
    struct Removal {
        std::string user;
        ~Removal() { EXPECT_EQ(std::system(("userdel " + user + " 2>/dev/null").c_str()), 0) << "userdel " << user; }
    } removal{user};
    std::string dir = makeFolder("SlidesSecondUser");
    ASSERT_EQ(tool({"make", "manifest.txt", "-o", "QUIZ.LUM"}, dir).status, 0);
    writeFile(dir + "/notes.txt", bytesOf("my notes\n"));
    fs::permissions(dir, fs::perms(0755));
    fs::create_directories(dir + "/shared");
    fs::permissions(dir + "/shared", fs::perms(01777));
    auto asUser = [&](const std::string& command) {
        std::string line = "setpriv --reuid=" + user + " --regid=nogroup --clear-groups sh -c '" + command + "'";
        return std::system(line.c_str());
    };
    const struct {
        const char* link;
        std::vector<std::string> arguments;
        std::string role;
    } cases[] = {
        {"QUIZ.LUM", {"make", "manifest.txt", "-o", "shared/QUIZ.LUM"}, "the quiz"},
        {"Q2.LUM.INF", {"make", "manifest.txt", "-o", "shared/Q2.LUM"}, "the info file"},
        {"S.png", {"sheet", "QUIZ.LUM", "-o", "shared/S.png", "--force"}, "the sheet"},
        {"m.txt", {"new", ".", "-o", "shared/m.txt", "--force"}, "the manifest"},
    };
    for (const auto& c : cases) {
        if (asUser(std::string("ln -s ../notes.txt ") + dir + "/shared/" + c.link) != 0)
            GTEST_SKIP() << "the test user cannot reach " << dir;
        auto before = snapshot(dir);
        RunResult run = tool(c.arguments, dir);
        EXPECT_EQ(run.status, 1) << c.link;
        std::string target = c.role == "the info file" ? "shared/Q2.LUM.INF" : c.arguments[3];
        EXPECT_NE(run.err.find("cannot write " + c.role + " to \"" + target +
                               "\": it is a link another user made in a shared folder; "),
                  std::string::npos) << run.err;
        EXPECT_EQ(snapshot(dir), before) << c.link;
        EXPECT_EQ(textOf(dir + "/notes.txt"), "my notes\n");
    }
    // The user's own link there is written through, as before.
    fs::remove(dir + "/shared/QUIZ.LUM");
    fs::create_symlink("../MINE.LUM", dir + "/shared/QUIZ.LUM");
    RunResult own = tool({"make", "manifest.txt", "-o", "shared/QUIZ.LUM"}, dir);
    EXPECT_EQ(own.status, 0) << own.err;
    EXPECT_TRUE(fs::exists(dir + "/MINE.LUM"));
}

// An 8192 by 8192 black PNG, interlaced: 64 megapixels in a few hundred
// kilobytes.
Bytes blackPng() {
    constexpr uint32_t Side = 8192;
    auto chunk = [](Bytes& out, const char* type, const Bytes& data) {
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(data.size() >> shift));
        Bytes typed(type, type + 4);
        typed.insert(typed.end(), data.begin(), data.end());
        out.insert(out.end(), typed.begin(), typed.end());
        uLong crc = crc32(0, typed.data(), static_cast<uInt>(typed.size()));
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(crc >> shift));
    };
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    chunk(png, "IHDR", {0, 0, 0x20, 0, 0, 0, 0x20, 0, 8, 2, 0, 0, 1});
    // Seven passes, each a picture of its own rows: every 8th pixel from the
    // first, and so on to every other row.
    size_t stored = 0;
    const uint32_t left[] = {0, 4, 0, 2, 0, 1, 0}, top[] = {0, 0, 4, 0, 2, 0, 1};
    const uint32_t across[] = {8, 8, 4, 4, 2, 2, 1}, down[] = {8, 8, 8, 4, 4, 2, 2};
    for (int pass = 0; pass < 7; ++pass)
        stored += size_t{(Side - top[pass] + down[pass] - 1) / down[pass]} *
                  (1 + size_t{(Side - left[pass] + across[pass] - 1) / across[pass]} * 3);
    Bytes rows(stored, 0);
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    Bytes packed(size);
    compress2(packed.data(), &size, rows.data(), static_cast<uLong>(rows.size()), 1);
    packed.resize(size);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", {});
    return png;
}

// Under a limit of 400 MB of address space, two 64-megapixel pictures
// ended in an abort ("terminate called after throwing std::bad_alloc",
// status 134). Taken as slide pixels (fit raw), they are read at full size,
// 200 MB each: the limit here is below even one of them.
TEST(SlidesHostile, RunningOutOfMemoryIsAMessage) {
    if (!OutOfMemoryIsAMessage)
        GTEST_SKIP() << "an ASan build reserves more address space than the limit allows, and reports memory running out itself";
    std::string dir = makeFolder("SlidesMemory");
    Bytes big = blackPng();
    writeFile(dir + "/big1.png", big);
    writeFile(dir + "/big2.png", big);
    std::string text = manifest();
    text.replace(text.find("p1.bmp"), 6, "big1.png\nfit raw");
    text.replace(text.find("p2.bmp"), 6, "big2.png\nfit raw");
    writeFile(dir + "/manifest.txt", bytesOf(text));
    RunResult unlimited = tool({"make", "manifest.txt", "-o", "QUIZ.LUM"}, dir);
    EXPECT_NE(unlimited.err.find("fit raw takes a picture of exactly 160 by 100"), std::string::npos)
        << "without a limit, refused only for its fit: " << unlimited.err;
    auto before = snapshot(dir);
    RunResult limited = runProgram("/bin/sh", {"-c", "ulimit -v 200000 && exec \"$0\" \"$@\"", buildPath("lumora-slides"),
                                               "make", "manifest.txt", "-o", "QUIZ.LUM", "--force"}, dir);
    EXPECT_EQ(limited.status, 1) << limited.err;
    EXPECT_NE(limited.err.find("lumora-slides: not enough memory for \"big"), std::string::npos) << limited.err;
    EXPECT_NE(limited.err.find(" MB asked); close other programs or use --jobs 1\n"), std::string::npos) << limited.err;
    EXPECT_EQ(snapshot(dir), before);
}

// --- Pictures made to keep a decoder busy ------------------------------------

void putLittle(Bytes& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A 1 by 1 GIF whose one frame is `megabytes` of LZW clear codes: each one
// makes giflib start its table again, and none gives a pixel.
Bytes clearCodeGif(size_t megabytes) {
    // The screen with two colours, then the frame, its codes of 2 + 1 bits.
    Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255,
                 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2};
    Bytes codes; // eight clear codes (4, three bits each) fill three bytes
    uint32_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= 4u << (3 * i);
    for (int i = 0; i < 3; ++i) codes.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    size_t blocks = megabytes * 1024 * 1024 / 256;
    gif.reserve(gif.size() + blocks * 256 + 2);
    for (size_t b = 0; b < blocks; ++b) {
        gif.push_back(255);
        for (size_t i = 0; i < 255; ++i) gif.push_back(codes[(b * 255 + i) % 3]);
    }
    gif.push_back(0);
    gif.push_back(0x3B);
    return gif;
}

// An 8192 by 8192 grey TIFF of 64 M one-pixel LZW tiles, whose offsets and
// sizes share one table of bytes (all 16: each tile's codes are 16 bytes of
// the table, and the first of them gives its pixel).
Bytes oneByteTilesTiff() {
    constexpr uint32_t Side = 8192, Tiles = Side * Side;
    Bytes tiff = {'I', 'I', 42, 0};
    putLittle(tiff, 8 + Tiles, 4);
    tiff.resize(8 + Tiles, 16);
    const uint32_t entries[][4] = {// tag, type (1 byte, 3 short, 4 long), count, value
                                   {256, 4, 1, Side}, {257, 4, 1, Side}, {258, 3, 1, 8}, {259, 3, 1, 5},
                                   {262, 3, 1, 1},    {277, 3, 1, 1},    {322, 3, 1, 1}, {323, 3, 1, 1},
                                   {324, 1, Tiles, 8}, {325, 1, Tiles, 8}};
    putLittle(tiff, std::size(entries), 2);
    for (const auto& e : entries) {
        putLittle(tiff, e[0], 2), putLittle(tiff, e[1], 2), putLittle(tiff, e[2], 4);
        putLittle(tiff, e[3], e[1] == 3 ? 2 : 4);
        if (e[1] == 3) putLittle(tiff, 0, 2);
    }
    putLittle(tiff, 0, 4);
    return tiff;
}

// Both stay within the file and pixel limits; they took 278 s and 29 s.
TEST(SlidesHostile, PicturesMadeToTakeMinutesAreRefused) {
    const struct {
        const char* what;
        std::function<Bytes()> make;
    } cases[] = {
        {"251 MiB of GIF clear codes", [] { return clearCodeGif(251); }},
        {"64 M one-pixel TIFF tiles", oneByteTilesTiff},
    };
    for (const auto& c : cases) {
        Bytes file = c.make();
        ASSERT_LE(file.size(), static_cast<size_t>(MaxPictureFileBytes)) << c.what;
        Picture picture;
        std::string error;
        EXPECT_FALSE(decodePicture(file, false, picture, error)) << c.what;
        EXPECT_EQ(error, TakesTooLong) << c.what;
    }
}

} // namespace
