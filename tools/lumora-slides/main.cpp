// lumora-slides: makes, checks and exports Lumora quizzes (slide files).
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "commands.h"

namespace {

// Printed alone after a wrong command line and as part of the longer text of help, so the forms
// are listed in one place.
const char* const Usage =
    "usage: lumora-slides make MANIFEST -o OUT [--fit pad|crop|stretch]\n"
    "       lumora-slides check FILE\n"
    "       lumora-slides export FILE DIR\n"
    "       lumora-slides page FILE -o OUT.html [--player DIR]\n"
    "       lumora-slides --help | --version\n";

// The callers return this value straight on as the exit status.
int usage() {
    std::fputs(Usage, stderr);
    return 2;
}

int help() {
    std::printf("lumora-slides makes, checks and exports Lumora quizzes (slide files).\n\n%s\n", Usage);
    std::printf(
        "  make    write the quiz OUT, and OUT.INF when the manifest has info lines,\n"
        "          from the manifest and its pictures; --fit says how pictures fill\n"
        "          the slide window (pad, the default: all of it, bars where the\n"
        "          shapes differ; crop: fill it; stretch: fill it out of shape)\n"
        "  check   report every finding about a slide file and its info file\n"
        "  export  write a quiz's pictures and a manifest that makes it again into DIR\n"
        "  page    write one HTML file that plays the quiz (and FILE.INF) in a browser,\n"
        "          with the player from the web build (build-web/, or --player DIR)\n\n"
        "Exit status: 0 on success, 1 on an error or a finding, 2 on a wrong command line.\n");
    return 0;
}

// Options and the manifest may come in any order, from the third word on, as the first two are the
// program and the command. A repeated -o or --fit replaces the earlier one.
int make(int argc, char** argv) {
    std::string manifest, out;
    FitMode fit = FitMode::Pad;
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        // An option that is the last word has no value and fails this test; as it starts with a
        // dash it is not taken for the manifest either, and ends in usage.
        if (arg == "-o" && i + 1 < argc) {
            out = argv[++i];
        } else if (arg == "--fit" && i + 1 < argc) {
            if (!fitModeNamed(argv[++i], fit)) return usage();
        } else if (manifest.empty() && !arg.empty() && arg[0] != '-') {
            manifest = arg;
        } else {
            return usage();
        }
    }
    if (manifest.empty() || out.empty()) return usage();
    return makeQuiz(manifest, out, fit);
}

// Read by the same rules as make. Without --player, `player` is handed on empty.
int page(int argc, char** argv) {
    std::string quiz, out, player;
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-o" && i + 1 < argc) {
            out = argv[++i];
        } else if (arg == "--player" && i + 1 < argc) {
            player = argv[++i];
        } else if (quiz.empty() && !arg.empty() && arg[0] != '-') {
            quiz = arg;
        } else {
            return usage();
        }
    }
    if (quiz.empty() || out.empty()) return usage();
    return pageQuiz(quiz, out, player);
}

} // namespace

int main(int argc, char** argv) {
    // A file size limit then fails the write with a reason instead of ending
    // the process halfway.
    std::signal(SIGXFSZ, SIG_IGN);
    // Options of the tool itself have to stand alone: with another word after them they match
    // nothing below and end in usage.
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) return help();
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) return std::printf("lumora-slides %s\n", LUMORA_VERSION), 0;
    // make and page count their own words, so they are let through with none; check and export
    // take a fixed number, and "check" without a file falls through to usage.
    if (argc >= 2 && std::strcmp(argv[1], "make") == 0) return make(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "check") == 0) return checkQuiz(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "export") == 0) return exportQuiz(argv[2], argv[3]);
    if (argc >= 2 && std::strcmp(argv[1], "page") == 0) return page(argc, argv);
    return usage();
}
