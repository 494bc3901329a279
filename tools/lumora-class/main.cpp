// lumora-class: a quiz played by a whole class, the slides on the teacher's
// screen and every pupil answering on a phone, over the school's own network.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "class_play.h"
#include "join_info.h"
#include "journal.h"
#include "server.h"
#include "shared/shown_text.h"

// Passed on to the browser opener, which needs the session's variables, such as DISPLAY, to find
// the desktop.
extern char** environ;

namespace {

const char* const Usage =
    "usage: lumora-class [options] QUIZ.LUM    play QUIZ.LUM with a class\n"
    "       lumora-class [options]             choose the quiz on the teacher's screen\n"
    "       lumora-class --resume              carry on the last game where it stopped\n"
    "options:\n"
    "  --port N                  the port the pages are served on (default 8080; 0: any free one)\n"
    "  --seconds N               seconds a slide (default 20, 5 to 300)\n"
    "  --choices 4               four large answer tiles instead of the whole board\n"
    "  --order random|game       each slide once in a random order (the default), or\n"
    "                            20 turns drawn as the game draws them\n"
    "  --no-pictures-on-phones   the slide on the teacher's screen only\n"
    "  --max-pupils N            at most N pupils (default 500)\n"
    "  --no-browser              do not open the teacher's screen\n"
    "  --help, --version\n";

// What the command line asked for. The defaults here and in the two nested structs hold for
// options that are not given; an empty quiz without resume means that the teacher chooses one on
// the screen.
struct Options {
    std::string quiz;
    bool resume = false;
    bool openBrowser = true;
    ServerOptions server;
    GameSettings game;
};

// Exit status 2 means a wrong command line; fail() below ends with 1 for trouble met while
// starting.
[[noreturn]] void usageError(const std::string& why) {
    std::fprintf(stderr, "lumora-class: %s\n%s", why.c_str(), Usage);
    std::exit(2);
}

// Returns only a number from low to high, both included; everything else ends the program. A null
// value means the option was the last argument.
long numberOption(const std::string& name, const char* value, long low, long high) {
    if (!value) usageError(name + " needs a value");
    char* end = nullptr;
    long number = std::strtol(value, &end, 10);
    // strtol leaves end at the first character it did not use, so "20x" is refused at the x. An
    // empty value has to be tested by itself, as end then points at the closing zero as well. A
    // number too large for a long comes back as the largest long and fails the range.
    if (*value == '\0' || *end != '\0' || number < low || number > high)
        usageError(name + " \"" + shownText(value) + "\": expected a number from " + std::to_string(low) + " to " +
                   std::to_string(high));
    return number;
}

// Reads from left to right. An option with a value takes the next argument whatever it looks like
// and skips it with ++i, so "--port --resume" is refused as a bad port. --help and --version end
// the program at once, before later arguments are looked at.
Options parseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (argument == "--help") {
            std::fputs(Usage, stdout);
            std::exit(0);
        } else if (argument == "--version") {
            std::printf("lumora-class %s\n", LUMORA_VERSION);
            std::exit(0);
        } else if (argument == "--port") {
            options.server.port = static_cast<uint16_t>(numberOption(argument, value, 0, 65535));
            ++i;
        } else if (argument == "--seconds") {
            options.game.seconds = static_cast<int>(numberOption(argument, value, 5, 300));
            ++i;
        } else if (argument == "--choices") {
            // Low and high are both 4: it is the one number accepted, and leaving the option out
            // keeps the default.
            options.game.choices = static_cast<int>(numberOption(argument, value, 4, 4));
            ++i;
        } else if (argument == "--order") {
            std::string order = value ? value : "";
            if (order != "random" && order != "game") usageError("--order \"" + shownText(order) + "\": expected random or game");
            options.game.gameOrder = order == "game";
            ++i;
        } else if (argument == "--max-pupils") {
            options.game.maxPupils = static_cast<int>(numberOption(argument, value, 1, 500));
            ++i;
        } else if (argument == "--no-pictures-on-phones") {
            options.server.picturesOnPhones = false;
        } else if (argument == "--no-browser") {
            options.openBrowser = false;
        } else if (argument == "--resume") {
            // Tested against a quiz name only after the loop, so the two are refused together in
            // either order.
            options.resume = true;
        } else if (argument.rfind("--", 0) == 0) {
            usageError("unknown option \"" + shownText(argument) + "\"");
        } else if (options.quiz.empty()) {
            options.quiz = argument;
        } else {
            usageError("unexpected \"" + shownText(argument) + "\"");
        }
    }
    if (options.resume && !options.quiz.empty()) usageError("--resume carries on the last game; name no quiz with it");
    return options;
}

// The pages lie beside the program in a build, in the data folder once installed.
std::string pagesFolder(const char* argv0) {
    std::error_code error;
    // The link names the running program wherever it was started from; argv[0] may be a bare name
    // found through PATH and serves only as a fallback.
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) self = argv0;
    std::filesystem::path beside = self.parent_path() / "class-pages";
    // pupil.html stands for the whole folder here. Without it, /usr/bin/lumora-class leads to
    // /usr/share/lumora/class-pages, which is not checked here: loadPageFiles reports what it
    // cannot load.
    if (std::filesystem::exists(beside / "pupil.html")) return beside.string();
    return (self.parent_path().parent_path() / "share/lumora/class-pages").string();
}

void openInBrowser(const std::string& url) {
    pid_t child = 0;
    char program[] = "xdg-open";
    // The argument array wants writable characters, hence the copies. No shell is involved, so the
    // # in the address needs no quoting.
    std::string address = url;
    char* arguments[] = {program, address.data(), nullptr};
    if (posix_spawnp(&child, program, nullptr, nullptr, arguments, environ) != 0)
        std::fprintf(stderr, "lumora-class: cannot open a browser (no xdg-open); open the teacher's screen yourself\n");
}

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "lumora-class: %s\n", why.c_str());
    std::exit(1);
}

} // namespace

// Whatever can be refused without side effects comes first: options, pages and a quiz named on the
// command line. Then come the port and the lock, then the game, resumed, new or still to be
// chosen, and last the addresses, which need the port.
int main(int argc, char** argv) {
    Options options = parseOptions(argc, argv);
    // With SIGCHLD ignored the system clears away ended children itself, so the opener leaves no
    // zombie behind.
    std::signal(SIGCHLD, SIG_IGN); // the browser opener is not waited for
    PageFiles pages;
    std::string why = loadPageFiles(pagesFolder(argv[0]), pages);
    if (!why.empty()) fail(why);
    ClassQuiz quiz;
    if (!options.resume && !options.quiz.empty()) {
        why = loadClassQuiz(options.quiz, quiz);
        if (!why.empty()) fail(why);
    }
    // The port and the journal's lock before the journal: a second server
    // started by mistake must fail before it touches the game being played.
    uint16_t port = 0;
    // Fills in the port the addresses below are built with, which matters for --port 0. The pages
    // are moved away and must not be used after this.
    why = openServer(options.server, std::move(pages), port);
    if (!why.empty()) fail(why);
    why = lockJournal(journalPlace());
    if (!why.empty()) fail(why);

    if (options.resume) {
        JournalPlace place = journalPlace();
        std::vector<nlohmann::json> journal;
        // Needs the lock taken above, since reopening also truncates a torn last line.
        why = reopenJournal(place, journal);
        if (!why.empty()) fail(why + "; start a game with lumora-class QUIZ.LUM");
        // Loads the copy kept beside the journal, so the game resumes even if the teacher's own
        // file has been moved or changed. The game options are not handed on in this branch.
        why = loadClassQuiz(place.quiz, quiz);
        if (why.empty()) why = resumeQuiz(quiz, journal);
        if (!why.empty()) fail(why);
    } else {
        // Set before the game starts; the teacher's address below is built from it.
        setTeacherKey(randomHex(16)); // 128 bits
        if (!options.quiz.empty()) {
            // Made absolute because a bare "birds.lum" has no parent folder. Started in
            // /home/school, it gives the results folder /home/school and the name "birds".
            std::filesystem::path path = std::filesystem::absolute(options.quiz);
            PlayPlace place{path.parent_path().string(), path.stem().string()};
            why = playQuiz(quiz, options.game, place);
            if (!why.empty()) fail(why);
        } else {
            waitForQuiz(options.game);
        }
    }

    std::vector<std::string> addresses = networkAddresses();
    allowHosts(addresses, port);
    std::string portText = ":" + std::to_string(port);
    std::vector<std::string> urls;
    for (const std::string& address : addresses) urls.push_back("http://" + address + portText);

    if (urls.empty()) {
        // The server still runs, and the loopback address keeps the list of join addresses from
        // being empty.
        std::printf("No network address: only this computer can join (join the class's network, or make this computer a hotspot)\n");
        urls.push_back("http://127.0.0.1" + portText);
    }
    setJoinAddresses(urls);
    // Asks the game rather than the options, because a quiz may come from the command line or from
    // a resumed journal.
    if (!game.code.empty()) {
        std::printf("Lumora class game: %s\n", shownText(codePageToUtf8(quiz.title)).c_str());
        printHowToJoin();
    } else {
        std::printf("Choose a quiz on the teacher's screen; then pupils can join\n");
    }
    // A browser does not send what follows the # with its request, so the key stays out of the
    // requested address and the page has to read it itself.
    std::string teacher = "http://127.0.0.1" + portText + "/teacher#" + teacherKey();
    std::printf("Teacher's screen: %s\n", teacher.c_str());
    // Output to a pipe or file is held back in a buffer; without this the addresses might not
    // appear while the server runs.
    std::fflush(stdout);
    if (options.openBrowser) openInBrowser(teacher);
    runServer();
}
