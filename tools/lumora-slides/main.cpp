// lumora-slides: makes, checks and exports Lumora quizzes (slide files).
#include <cstdio>
#include <cstring>
#include <string>

#include "commands.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: lumora-slides make MANIFEST -o OUT [--fit pad|crop|stretch]\n"
                 "       lumora-slides check FILE\n"
                 "       lumora-slides export FILE DIR\n");
    return 2;
}

int make(int argc, char** argv) {
    std::string manifest, out;
    FitMode fit = FitMode::Pad;
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-o" && i + 1 < argc) {
            out = argv[++i];
        } else if (arg == "--fit" && i + 1 < argc) {
            if (!fitModeNamed(argv[++i], fit)) return usage();
        } else if (manifest.empty() && arg[0] != '-') {
            manifest = arg;
        } else {
            return usage();
        }
    }
    if (manifest.empty() || out.empty()) return usage();
    return makeQuiz(manifest, out, fit);
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "make") == 0) return make(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "check") == 0) return checkQuiz(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "export") == 0) return exportQuiz(argv[2], argv[3]);
    return usage();
}
