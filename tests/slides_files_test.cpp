// lumora-slides and the user's files: nothing it reads, nothing of another
// kind and nothing read-only is written over by mistake; files are replaced
// whole or not at all, whatever stops the tool.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <map>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "data/quiz_format.h"
#include "commands/file_bytes.h"
#include "support/replay.h"
#include "support/slide_fixture.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Runs the tool in a folder filled with a manifest, pictures, a made quiz and a small player, and
// compares snapshots of that folder from before and after to show what a run changed. The refusals
// are a table of set-up, arguments and message. Further tests limit the file size, redirect the
// output or stretch the inputs to make a run fail. Two tests skip the program and call the
// pending-file functions directly, first writePending for each file and then, in one of them,
// commitPending for both, because the failure has to strike between those steps.
Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Looks up where an output will go. A failed lookup is recorded as a test failure but does not
// stop the test, so the caller still gets a place, filled or not.
OutputPlace placeOf(const std::string& path) {
    OutputPlace place;
    std::string reason;
    EXPECT_TRUE(findOutputPlace(path, place, reason)) << path << ": " << reason;
    return place;
}

std::string manifest(bool info = true) {
    std::string text = "title Files\n";
    for (int i = 1; i <= 20; ++i)
        text += "slide photos/p" + std::to_string(i) + ".bmp\nname Name " + std::to_string(i) + "\n" +
                (info ? "info Line\n" : "");
    return text;
}

// A folder with the manifest, its pictures, a made quiz, a letter and a
// stand-in web player.
std::string workFolder(const std::string& name) {
    std::string dir = scratchDirectory(name);
    fs::create_directories(dir + "/photos");
    // All the pictures have the same bytes, so tests can compare what is made from one with what
    // is made from another.
    for (int i = 1; i <= 20; ++i) writeFile(dir + "/photos/p" + std::to_string(i) + ".bmp", greyBmp());
    writeFile(dir + "/manifest.txt", bytesOf(manifest()));
    writeFile(dir + "/letter.txt", bytesOf("Dear parents,\n"));
    fs::create_directories(dir + "/player");
    // The page names both scripts that are written next to it, so the player is complete as far as
    // its own references go.
    writeFile(dir + "/player/index.html", bytesOf("<script src=\"lumora.js\"></script><script src=\"page.js\"></script>\n"));
    writeFile(dir + "/player/lumora.js", bytesOf("var a;\n"));
    writeFile(dir + "/player/page.js", bytesOf("var b;\n"));
    // The length is given because the text begins with a zero byte, which would otherwise end it
    // at once. The 8 bytes are the header of a WebAssembly module, its magic and version 1.
    writeFile(dir + "/player/lumora.wasm", bytesOf(std::string("\0asm\1\0\0\0", 8)));
    // Leaves QUIZ.LUM and QUIZ.LUM.INF in the folder; later set-ups copy, replace or protect them.
    EXPECT_EQ(tool({"make", "manifest.txt", "-o", "QUIZ.LUM"}, dir).status, 0);
    return dir;
}

// Every file under `dir` (links as links) with a hash of its bytes and its mode.
std::map<std::string, std::string> snapshot(const std::string& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        std::string name = fs::relative(entry.path(), dir).string();
        // Links have to be tested first: is_directory follows them, so a link to a folder would be
        // recorded as a folder. Reading the link also works when its target does not exist.
        if (entry.is_symlink()) files[name] = "-> " + fs::read_symlink(entry.path()).string();
        else if (entry.is_directory()) files[name] = "folder";
        else {
            Bytes bytes = readFileBytes(entry.path().string());
            // Each byte is mixed in by xor and then a multiplication, which wraps at 64 bits as
            // unsigned arithmetic may.
            uint64_t hash = 14695981039346656037ull; // FNV-1a
            for (uint8_t b : bytes) hash = (hash ^ b) * 1099511628211ull;
            // The mode appears in decimal, 0444 as 292. Times are not recorded, so rewriting a
            // file with the same bytes and mode goes unnoticed.
            files[name] = std::to_string(hash) + " mode " + std::to_string(static_cast<int>(entry.status().permissions()));
        }
    }
    return files;
}

struct Refusal {
    const char* what;
    // Runs on a finished work folder before the first snapshot, so what it creates belongs to the
    // state that must survive.
    std::function<void(const std::string& dir)> setUp;
    std::vector<std::string> arguments;
    std::string message; // the last line of standard error
};

TEST(SlidesFiles, RefusalsLeaveEveryFileAsItWas) {
    auto nothing = [](const std::string&) {};
    // Where the target is an input of the same command, a folder or a device, the message does not
    // offer --force. Three cases pass --force with such an input and must be refused all the same.
    const std::vector<Refusal> cases = {
        {"the manifest", nothing, {"make", "manifest.txt", "-o", "manifest.txt"},
         "cannot write the quiz to \"manifest.txt\": it is the manifest the quiz is made from; name another file after -o"},
        {"the manifest through a link", [](const std::string& d) { fs::create_symlink("manifest.txt", d + "/link.txt"); },
         {"make", "manifest.txt", "-o", "link.txt"},
         "cannot write the quiz to \"link.txt\": it is the manifest the quiz is made from; name another file after -o"},
        {"a picture by another name", [](const std::string& d) { fs::create_hard_link(d + "/photos/p3.bmp", d + "/other.bmp"); },
         {"make", "manifest.txt", "-o", "other.bmp"},
         "cannot write the quiz to \"other.bmp\": it is the picture of slide 3; name another file after -o"},
        {"the manifest as the info file", [](const std::string& d) { fs::copy_file(d + "/manifest.txt", d + "/Q.INF"); },
         {"make", "Q.INF", "-o", "Q"},
         "cannot write the info file to \"Q.INF\": it is the manifest the quiz is made from; name another file after -o"},
        {"a letter", nothing, {"make", "manifest.txt", "-o", "letter.txt"},
         "cannot write the quiz to \"letter.txt\": it is not a slide file; name another file after -o, or use --force to replace it"},
        {"a letter as the info file", [](const std::string& d) { fs::copy_file(d + "/letter.txt", d + "/NEW.LUM.INF"); },
         {"make", "manifest.txt", "-o", "NEW.LUM"},
         "cannot write the info file to \"NEW.LUM.INF\": it is not an info file (3360 bytes); name another file after -o, or use --force to replace it"},
        {"a letter as the info file to remove", [](const std::string& d) {
             // A quiz without info lines needs no info file, so an old one would have to go. The
             // letter under that name must not be removed as if it were one.
             writeFile(d + "/bare.txt", bytesOf(manifest(false)));
             // The work folder already has a QUIZ.LUM.INF, and copy_file throws on an existing
             // target without this option.
             fs::copy_file(d + "/letter.txt", d + "/QUIZ.LUM.INF", fs::copy_options::overwrite_existing);
         },
         {"make", "bare.txt", "-o", "QUIZ.LUM"},
         "cannot write the info file to \"QUIZ.LUM.INF\": it is not an info file (3360 bytes); name another file after -o, or use --force to replace it"},
        {"a folder beside an old info file", [](const std::string& d) {
             fs::create_directories(d + "/OUT.LUM");
             // This info file is a proper one, so the folder in the quiz's place is the only
             // reason to refuse, and the info file must not be replaced before that is noticed.
             fs::copy_file(d + "/QUIZ.LUM.INF", d + "/OUT.LUM.INF");
         },
         {"make", "manifest.txt", "-o", "OUT.LUM"}, "cannot write the quiz to \"OUT.LUM\": it is a folder; name another file after -o"},
        {"a read-only quiz", [](const std::string& d) { fs::permissions(d + "/QUIZ.LUM", fs::perms(0444)); },
         {"make", "manifest.txt", "-o", "QUIZ.LUM"},
         "cannot write the quiz to \"QUIZ.LUM\": it is read-only; name another file after -o, or use --force to replace it"},
        {"a device", nothing, {"make", "manifest.txt", "-o", "/dev/null"},
         "cannot write the quiz to \"/dev/null\": it is not a regular file; name another file after -o"},
        {"an earlier export", [](const std::string& d) {
             fs::create_directories(d + "/out");
             writeFile(d + "/out/manifest.txt", bytesOf("title Mine\n"));
             // An exported picture is named after its slide's number in two digits and its name in
             // lower case with hyphens: "Name 2" of slide 2 gives this file.
             writeFile(d + "/out/02-name-2.png", greyBmp());
         },
         {"export", "QUIZ.LUM", "out"},
         "cannot export into \"out\": it already holds \"manifest.txt\" and \"02-name-2.png\"; export into another folder, or use --force to replace them"},
        {"a letter as the page", nothing, {"page", "QUIZ.LUM", "-o", "letter.txt", "--player", "player"},
         "cannot write the page to \"letter.txt\": it is not a page lumora-slides wrote; name another file after -o, or use --force to replace it"},
        {"the quiz as the page", nothing, {"page", "QUIZ.LUM", "-o", "QUIZ.LUM", "--player", "player", "--force"},
         "cannot write the page to \"QUIZ.LUM\": it is the quiz the page plays; name another file after -o"},
        {"the player as the page", nothing, {"page", "QUIZ.LUM", "-o", "player/index.html", "--player", "player", "--force"},
         "cannot write the page to \"player/index.html\": it is a file of the player; name another file after -o"},
        {"a manifest to start from", nothing, {"new", "photos", "-o", "manifest.txt"},
         "cannot write the manifest to \"manifest.txt\": the file exists; name another file after -o, or use --force to replace it"},
        {"a picture as the new manifest", nothing, {"new", "photos", "-o", "photos/p1.bmp", "--force"},
         "cannot write the manifest to \"photos/p1.bmp\": it is a picture of the folder; name another file after -o"},
    };
    for (const Refusal& refusal : cases) {
        // Built again for each case, because the set-ups change it.
        std::string dir = workFolder("SlidesRefusals");
        refusal.setUp(dir);
        // Taken after the set-up and directly before the run, so that any difference comes from
        // the tool.
        auto before = snapshot(dir);
        RunResult run = tool(refusal.arguments, dir);
        EXPECT_EQ(run.status, 1) << refusal.what;
        // Standard error must hold this one line and nothing else.
        EXPECT_EQ(run.err, "lumora-slides: " + refusal.message + "\n") << refusal.what;
        // Besides changed bytes and modes, this catches missing files and stray new ones, since
        // the names are the keys of the map.
        EXPECT_EQ(snapshot(dir), before) << refusal.what;
    }
}

TEST(SlidesFiles, ForceReplacesAndLinksAreWrittenThrough) {
    std::string dir = workFolder("SlidesForce");
    // The reference for the comparisons below: the same manifest has to give the same bytes
    // wherever they are written.
    Bytes quiz = readFileBytes(dir + "/QUIZ.LUM");
    ASSERT_EQ(tool({"make", "manifest.txt", "-o", "letter.txt", "--force"}, dir).status, 0);
    EXPECT_EQ(readFileBytes(dir + "/letter.txt"), quiz);

    // A read-only quiz replaced with --force stays read-only.
    fs::permissions(dir + "/QUIZ.LUM", fs::perms(0444));
    ASSERT_EQ(tool({"make", "manifest.txt", "-o", "QUIZ.LUM", "--force"}, dir).status, 0);
    // The mask keeps the nine permission bits and drops special ones such as set-user-ID.
    EXPECT_EQ(fs::status(dir + "/QUIZ.LUM").permissions() & fs::perms::all, fs::perms(0444));

    // The links stay; the files they lead to get the quiz and its info.
    fs::create_directories(dir + "/shared");
    // Neither target exists yet, so both links dangle. This one is relative and resolves from the
    // folder of the link, the next is absolute; both forms have to work.
    fs::create_symlink("shared/REAL.LUM", dir + "/LINK.LUM");
    fs::create_symlink(dir + "/shared/REAL.LUM.INF", dir + "/LINK.LUM.INF");
    RunResult made = tool({"make", "manifest.txt", "-o", "LINK.LUM"}, dir);
    ASSERT_EQ(made.status, 0) << made.err;
    // Renaming a new file onto the link's own name would replace the link, and the quiz would
    // never reach the shared folder.
    EXPECT_TRUE(fs::is_symlink(dir + "/LINK.LUM"));
    EXPECT_TRUE(fs::is_symlink(dir + "/LINK.LUM.INF"));
    EXPECT_EQ(readFileBytes(dir + "/shared/REAL.LUM"), quiz);
    EXPECT_EQ(readFileBytes(dir + "/shared/REAL.LUM.INF"), readFileBytes(dir + "/QUIZ.LUM.INF"));
    // Now the targets exist, so make has to look through the links and recognise its own kinds of
    // file to go on without --force.
    ASSERT_EQ(tool({"make", "manifest.txt", "-o", "LINK.LUM"}, dir).status, 0) << "a slide file behind a link";

    ASSERT_EQ(tool({"export", "QUIZ.LUM", "out"}, dir).status, 0);
    writeFile(dir + "/out/01-name-1.png", bytesOf("scribbled over"));
    RunResult exported = tool({"export", "QUIZ.LUM", "out", "--force"}, dir);
    ASSERT_EQ(exported.status, 0) << exported.err;
    // Both pictures come from the same grey bitmap, so equal sizes show that the scribbled text is
    // gone.
    EXPECT_EQ(readFileBytes(dir + "/out/01-name-1.png").size(), readFileBytes(dir + "/out/02-name-2.png").size());
}

// Under a file size limit the writes fail partway: the old files stay whole,
// and no temporary file is left.
TEST(SlidesFiles, AFullDiskLeavesTheOldExportWhole) {
    std::string dir = workFolder("SlidesFullDisk");
    ASSERT_EQ(tool({"export", "QUIZ.LUM", "out"}, dir).status, 0);
    // Makes the old manifest differ from what the export would write, so replacing even this one
    // file would show in the snapshot.
    writeFile(dir + "/out/manifest.txt", bytesOf("title Edited\n"));
    auto before = snapshot(dir);
    // The limit is set in a shell so that it binds only the tool, not the test. The program's path
    // arrives as $0 and its arguments as $@, which avoids quoting, and exec puts the tool in the
    // shell's place, so the status is its own.
    RunResult limited = runProgram("/bin/sh", {"-c", "ulimit -f 1 && exec \"$0\" \"$@\"", buildPath("lumora-slides"),
                                               "export", "QUIZ.LUM", "out", "--force"}, dir);
    EXPECT_EQ(limited.status, 1);
    // By default, passing the limit ends a process with SIGXFSZ. An ordinary exit with this
    // message needs the write to return its error instead.
    EXPECT_NE(limited.err.find("File too large"), std::string::npos) << limited.err;
    EXPECT_EQ(snapshot(dir), before);
    // Into folders it makes: they go again.
    RunResult fresh = runProgram("/bin/sh", {"-c", "ulimit -f 1 && exec \"$0\" \"$@\"", buildPath("lumora-slides"),
                                             "export", "QUIZ.LUM", "new/deeper"}, dir);
    EXPECT_EQ(fresh.status, 1);
    // The earlier snapshot still serves, as the first run had to leave it unchanged. A leftover
    // "new" or "new/deeper" would appear as a folder entry.
    EXPECT_EQ(snapshot(dir), before);
}

// The quiz goes into its place first; when the info file cannot follow, the
// old quiz is put back and no temporary file stays.
TEST(SlidesFiles, ASecondFileThatCannotBePlacedPutsTheFirstBack) {
    std::string dir = scratchDirectory("SlidesPutBack");
    writeFile(dir + "/Q.LUM", bytesOf("old quiz"));
    for (bool oldQuiz : {true, false}) {
        // The first round must have put the old quiz back, so it is taken away here to try the
        // case where nothing was there before.
        if (!oldQuiz) fs::remove(dir + "/Q.LUM");
        PendingFile quiz, info;
        std::string error;
        ASSERT_TRUE(writePending(placeOf(dir + "/Q.LUM"), bytesOf("new quiz"), quiz, error)) << error;
        ASSERT_TRUE(writePending(placeOf(dir + "/Q.LUM.INF"), bytesOf("new info"), info, error)) << error;
        // It must come after both calls of writePending: a folder already in place would be met
        // when the place is looked up, not at the rename this test is about.
        fs::create_directories(dir + "/Q.LUM.INF/inside"); // made meanwhile: the rename fails
        // The order of the list matters: the quiz is placed first, so there is something to undo
        // when the info file fails.
        EXPECT_FALSE(commitPending({&quiz, &info}, error));
        // rfind with position 0 tests for a prefix; the system's reason after it is left open.
        EXPECT_EQ(error.rfind("cannot write \"" + dir + "/Q.LUM.INF\": ", 0), 0u) << error;
        if (oldQuiz) EXPECT_EQ(readFileBytes(dir + "/Q.LUM"), bytesOf("old quiz"));
        else EXPECT_FALSE(fs::exists(dir + "/Q.LUM"));
        fs::remove_all(dir + "/Q.LUM.INF");
        // With the blocking folder removed, only the old quiz may remain, or nothing in the second
        // round. A temporary file would raise the count.
        EXPECT_EQ(snapshot(dir).size(), oldQuiz ? 1u : 0u);
    }
}

// Every signal that ends the tool from outside, not only the interrupts.
TEST(SlidesFiles, InterruptedWritesLeaveNoTemporaryFiles) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM}) {
        std::string dir = scratchDirectory("SlidesSignals");
        writeFile(dir + "/Q.LUM", bytesOf("old quiz"));
        // The signal has to end a process, so a child takes it and the test lives on to look at
        // the folder.
        pid_t child = ::fork();
        if (child == 0) {
            PendingFile quiz, picture;
            std::string error;
            bool ready = writePending(placeOf(dir + "/Q.LUM"), Bytes(SlideFileBytes, 1), quiz, error) &&
                         writePending(placeOf(dir + "/p.png"), bytesOf("picture"), picture, error);
            // raise returns only if the signal did not end the child. The exit after it then
            // reports 0, or 3 when the files could not be written. Neither way runs the
            // destructors of the pending files, so they cannot be what removes the temporary
            // files.
            if (ready) ::raise(signal);
            ::_exit(ready ? 0 : 3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The child must die of the very signal it was sent. Cleaning up and then exiting normally
        // would hide the interruption from a calling shell.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "signal " << signal << ", status " << status;
        EXPECT_EQ(snapshot(dir).size(), 1u) << "signal " << signal;
        EXPECT_EQ(readFileBytes(dir + "/Q.LUM"), bytesOf("old quiz"));
    }
}

TEST(SlidesFiles, AFailedWriteToStandardOutputIsAnError) {
    std::string dir = workFolder("SlidesFull");
    // The first command spells out its type because the type of the whole list is deduced from it.
    for (const std::vector<std::string>& command : {std::vector<std::string>{"--help"}, {"--version"}, {"check", "QUIZ.LUM"}}) {
        // Writes to /dev/full fail with "no space left", which gives a full disk without filling
        // one. The shell redirects only standard output, so the message can still be read from
        // standard error.
        std::vector<std::string> arguments = {"-c", "exec \"$0\" \"$@\" >/dev/full", buildPath("lumora-slides")};
        arguments.insert(arguments.end(), command.begin(), command.end());
        RunResult run = runProgram("/bin/sh", arguments, dir);
        EXPECT_EQ(run.status, 1) << command[0];
        EXPECT_EQ(run.err, "lumora-slides: cannot write to standard output: No space left on device\n") << command[0];
    }
}

TEST(SlidesFiles, InputsOverTheirLimitAreRefusedBeforeReading) {
    std::string dir = workFolder("SlidesLimits");
    // Sparse: refused by its size, so nothing of it is read.
    ASSERT_EQ(::truncate((dir + "/photos/p5.bmp").c_str(), 300 << 20), 0);
    // 300 << 20 is 300 MiB, over the limit of 256, though the file takes up hardly any disk space.
    RunResult big = tool({"make", "manifest.txt", "-o", "QUIZ.LUM"}, dir);
    EXPECT_EQ(big.status, 1);
    EXPECT_EQ(big.err, "lumora-slides: \"manifest.txt\" line 14: \"photos/p5.bmp\": the picture file is larger than 256 MiB (300 MiB)\n");
    // One byte over the limit, 1048577 in all, which the message rounds to 1.0 MiB. The zeros are
    // added after the valid text, so only the size is at fault.
    ASSERT_EQ(::truncate((dir + "/manifest.txt").c_str(), (1 << 20) + 1), 0);
    RunResult large = tool({"make", "manifest.txt", "-o", "QUIZ.LUM"}, dir);
    EXPECT_EQ(large.err, "lumora-slides: \"manifest.txt\": the manifest is larger than 1 MiB (1.0 MiB); one of 20 slides "
                         "takes a few KiB: is it the right file?\n");
    Bytes bytes;
    std::string error;
    // A folder gets a reason of its own, not one about size or a failed read.
    EXPECT_FALSE(readWholeFile(dir + "/photos", 1000, bytes, error));
    EXPECT_EQ(error, "it is a folder, not a file");
}

} // namespace
