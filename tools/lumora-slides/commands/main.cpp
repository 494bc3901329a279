// lumora-slides: makes, checks and exports Lumora quizzes (slide files).
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "commands/commands.h"
#include "commands/memory_limit.h"
#include "commands/shown_output.h"
#include "commands/tool_messages.h"

namespace {

// One text for two uses: `usage` sends it to standard error after a wrong command line, `help` to
// standard output, so an edit here shows in both.
const char* const Usage =
    "usage: lumora-slides make MANIFEST -o OUT [--fit pad|crop|stretch] [--dither auto|on|off] [--jobs N] [--strict] [--force]\n"
    "       lumora-slides check FILE [--strict]\n"
    "       lumora-slides export FILE DIR [--force]\n"
    "       lumora-slides page FILE -o OUT.html [--player DIR] [--force]\n"
    "       lumora-slides new PHOTOS_DIR -o MANIFEST [--title TEXT] [--force]\n"
    "       lumora-slides sheet FILE -o OUT.png [--force]\n"
    "       lumora-slides --help | --version\n";

// The 2 is the exit status the help text promises for a wrong command line; callers hand it back
// unchanged until it leaves `main`.
int usage() {
    std::fputs(Usage, stderr);
    return 2;
}

int help() {
    std::printf("lumora-slides makes, checks and exports Lumora quizzes (slide files).\n\n%s\n", Usage);
    // This literal is itself the format string, unlike `Usage` above, which goes in as an
    // argument: a percent sign added here must be written twice.
    std::printf(
        "  make    write the quiz OUT, and OUT.INF when the manifest has info lines,\n"
        "          from the manifest and its pictures; --fit says how pictures fill\n"
        "          the slide window (pad, the default: all of it, bars where the\n"
        "          shapes differ; crop: fill it; stretch: fill it out of shape)\n"
        "  check   report every finding about a slide file and its info file, or\n"
        "          what make would say of a manifest, writing nothing\n"
        "  export  write a quiz's pictures and a manifest that makes it again into DIR\n"
        "  page    write one HTML file that plays the quiz (and FILE.INF) in a browser,\n"
        "          with the game's web player (--player DIR names another)\n"
        "  new     write a manifest to edit from a folder of pictures, one slide each,\n"
        "          named after its file; the title is the folder's name or --title\n"
        "  sheet   draw the 20 slides with their names and info lines on one picture,\n"
        "          as players see them\n\n"
        "  --dither  how make spreads the error of a photograph's 240 colours: auto\n"
        "            (the default) only where that brings it closer, on everywhere,\n"
        "            off nowhere\n"
        "  --jobs N  make reads N pictures at once (default: one per core)\n"
        "  --strict  turns every warning into an error\n"
        "  --force   replaces an existing file that is not of the kind written there,\n"
        "            or that is read-only (never a file the command reads)\n"
        "An option's value may follow it or an equals sign: --fit crop, --fit=crop.\n\n"
        "Exit status: 0 on success, 1 on an error or a finding, 2 on a wrong command line.\n");
    return 0;
}

// A command line: positional arguments, then the options the command takes.
struct CommandLine {
    const char* command;
    std::vector<std::string> positional;
    // The targets point at variables of the command's own function, so a `CommandLine` must not
    // outlive them. An option given twice keeps its last value.
    std::vector<std::pair<std::string, std::string*>> valued; // -o, --fit, ...
    std::vector<std::pair<std::string, bool*>> flags;         // --force, --strict
};

// Never gives 0, so the callers' `if (int status = parse(...))` stops the command before it does
// any work.
int wrong(const CommandLine& line, const std::string& why) {
    tellError(std::string(line.command) + ": " + why);
    return usage();
}

// 0 when the line is sound, else the status after saying what is wrong.
int parse(CommandLine& line, int argc, char** argv, size_t positionals) {
    // Starts at 2 because argv[0] is the program and argv[1] the command that `run` has already
    // matched.
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i], value;
        bool known = false, inline_ = false;
        // A lone "-" counts as a positional argument. Whatever else begins with a dash must be a
        // known option, so a file named "-x" has to be given as "./-x".
        if (arg.size() > 1 && arg[0] == '-') {
            size_t equals = arg.find('=');
            // Splits at the first equals sign: "--title=a=b" becomes the name "--title" and the
            // value "a=b". The value is copied before `arg` is cut, or it would be lost.
            // Single-dash options are not split, so "-o=x" ends as an unknown option.
            if (arg.rfind("--", 0) == 0 && equals != std::string::npos)
                value = arg.substr(equals + 1), arg.resize(equals), inline_ = true;
            for (auto& [name, target] : line.valued)
                if (arg == name) {
                    // The next argument is taken as the value even when it begins with a dash, and
                    // stepping `i` over it keeps it from being read again as an argument. Only an
                    // option at the very end of the line lacks its value.
                    if (!inline_ && i + 1 >= argc) return wrong(line, arg + " needs a value");
                    *target = inline_ ? value : argv[++i];
                    known = true;
                }
            // A flag takes no value: "--force=yes" matches nothing here and is refused below.
            for (auto& [name, target] : line.flags)
                if (arg == name && !inline_) *target = known = true;
            // Shows argv[i] and not `arg`, which may have lost its "=value" part by now.
            if (!known) return wrong(line, "unknown option \"" + std::string(argv[i]) + "\"");
        } else if (line.positional.size() < positionals) {
            line.positional.push_back(arg);
        } else {
            return wrong(line, "unexpected \"" + arg + "\"");
        }
    }
    // Can be told only after the loop, since options may stand before, between or after the
    // positional arguments.
    if (line.positional.size() < positionals) return wrong(line, "too few arguments");
    return 0;
}

// A whole number of workers from 1 to 1024.
bool jobsNamed(const std::string& text, unsigned& jobs) {
    char* end = nullptr;
    unsigned long value = std::strtoul(text.c_str(), &end, 10);
    // strtoul alone would accept leading spaces and a sign, so the first character must be a digit
    // from 1 to 9; that also refuses "0" and "04". "4x" fails because `end` stops at the x, and a
    // number too large for the type comes back as the largest value, above 1024. `jobs` is left as
    // it was on failure.
    if (text.empty() || text[0] < '1' || text[0] > '9' || *end != '\0' || value > 1024) return false;
    jobs = static_cast<unsigned>(value);
    return true;
}

int make(int argc, char** argv) {
    std::string out, fitName, ditherName, jobs;
    MakeOptions options;
    // The two flags are written straight into `options`; the four values arrive as text and are
    // checked below.
    CommandLine line{"make", {}, {{"-o", &out}, {"--fit", &fitName}, {"--dither", &ditherName}, {"--jobs", &jobs}}, {{"--strict", &options.strict}, {"--force", &options.force}}};
    if (int status = parse(line, argc, argv, 1)) return status;
    // `parse` does not know which options are required, so each command that needs -o tests for
    // it; an empty value counts as missing.
    if (out.empty()) return wrong(line, "-o OUT names the quiz to write");
    // Empty text leaves the default in `options` standing; the same holds for --dither and --jobs.
    if (!fitName.empty() && !fitModeNamed(fitName, options.fit))
        return wrong(line, "--fit \"" + fitName + "\": expected pad, crop or stretch");
    if (!ditherName.empty() && !ditherNamed(ditherName, options.dither))
        return wrong(line, "--dither \"" + ditherName + "\": expected auto, on or off");
    if (!jobs.empty() && !jobsNamed(jobs, options.jobs))
        return wrong(line, "--jobs \"" + jobs + "\": expected a number of pictures at once, 1 to 1024");
    return makeQuiz(line.positional[0], out, options);
}

int check(int argc, char** argv) {
    bool strict = false;
    CommandLine line{"check", {}, {}, {{"--strict", &strict}}};
    if (int status = parse(line, argc, argv, 1)) return status;
    return checkQuiz(line.positional[0], strict);
}

// Not named after its command because `export` is a C++ keyword, as is `new` for `newCommand`.
int exportCommand(int argc, char** argv) {
    bool force = false;
    CommandLine line{"export", {}, {}, {{"--force", &force}}};
    if (int status = parse(line, argc, argv, 2)) return status;
    return exportQuiz(line.positional[0], line.positional[1], force);
}

int sheet(int argc, char** argv) {
    std::string out;
    bool force = false;
    CommandLine line{"sheet", {}, {{"-o", &out}}, {{"--force", &force}}};
    if (int status = parse(line, argc, argv, 1)) return status;
    if (out.empty()) return wrong(line, "-o OUT.png names the picture to write");
    return sheetQuiz(line.positional[0], out, force);
}

int page(int argc, char** argv) {
    std::string out, player;
    bool force = false;
    CommandLine line{"page", {}, {{"-o", &out}, {"--player", &player}}, {{"--force", &force}}};
    if (int status = parse(line, argc, argv, 1)) return status;
    if (out.empty()) return wrong(line, "-o OUT.html names the page to write");
    // `player` may be empty here, unlike `out`: --player is optional.
    return pageQuiz(line.positional[0], out, player, force);
}

int newCommand(int argc, char** argv) {
    std::string out, title;
    bool force = false, titled = false;
    CommandLine line{"new", {}, {{"-o", &out}, {"--title", &title}}, {{"--force", &force}}};
    // An empty `title` cannot tell "--title=" from no option at all, so the arguments are searched
    // for it. Comparing seven characters finds both "--title TEXT" and "--title=TEXT"; a longer
    // name such as "--titles" is still refused by `parse`.
    for (int i = 2; i < argc; ++i) titled = titled || std::strncmp(argv[i], "--title", 7) == 0;
    if (int status = parse(line, argc, argv, 1)) return status;
    if (out.empty()) return wrong(line, "-o MANIFEST names the manifest to write");
    // A null pointer means no title was given, a pointer to an empty string that an empty one was.
    return newManifest(line.positional[0], out, titled ? &title : nullptr, force);
}

int run(int argc, char** argv) {
    std::string command = argc >= 2 ? argv[1] : "";
    if (argc == 2 && command == "--help") return help();
    // The comma drops the character count printf returns, so the status is 0.
    if (argc == 2 && command == "--version") return std::printf("lumora-slides %s\n", LUMORA_VERSION), 0;
    if (command == "make") return make(argc, argv);
    if (command == "check") return check(argc, argv);
    if (command == "export") return exportCommand(argc, argv);
    if (command == "page") return page(argc, argv);
    if (command == "new") return newCommand(argc, argv);
    if (command == "sheet") return sheet(argc, argv);
    // With no command at all the usage text appears alone; either way the status is 2.
    if (!command.empty()) tellError("unknown command \"" + command + "\"");
    return usage();
}

} // namespace

int main(int argc, char** argv) {
    // A file size limit then fails the write with a reason instead of ending
    // the process halfway.
    std::signal(SIGXFSZ, SIG_IGN);
    // Titles, names and paths from files are printed: never as terminal commands.
    showOutputAsText();
    // Until a command names another, what memory runs out for is its first file.
    if (argc >= 3) workingOn(argv[2]);
    // The status is held back because buffered output may still fail to be written after the
    // command has succeeded.
    int status = run(argc, argv);
    // What was printed is part of the result: a full disk or a closed pipe
    // behind standard output is a failure too.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        // This status replaces the command's own. EIO fills in when errno is 0, so that the
        // message does not give success as its reason.
        return commandFailed(std::string("cannot write to standard output: ") + std::strerror(errno ? errno : EIO));
    }
    return status;
}
