/*
 * Works out folders from where the running executable lies, so the results do not depend on the
 * current folder, except that a font there is preferred. The data folder builds on the program
 * folder, and the player and font lookups fall back on the data folder.
 */
#include "commands/program_files.h"

#include <filesystem>

#include "data/font_file.h"

// The build says where the data folder lies from the programs' folder.
#ifndef LUMORA_DATA_FROM_PROGRAM
#define LUMORA_DATA_FROM_PROGRAM "../share/lumora"
#endif

namespace fs = std::filesystem;

std::string programFolder() {
    std::error_code code;
    fs::path self = fs::read_symlink("/proc/self/exe", code);
    return code || !self.is_absolute() ? std::string() : self.parent_path().string();
}

std::string dataFolder() {
    std::string program = programFolder();
    if (program.empty()) return "";
    // With the default, /usr/local/bin gives /usr/local/share/lumora; the ".." is resolved in the
    // text alone, without following links.
    fs::path installed = (fs::path(program) / LUMORA_DATA_FROM_PROGRAM).lexically_normal();
    std::error_code code;
    return fs::is_directory(installed, code) ? installed.string() : program;
}

std::string playerFolder(const std::string& chosen) {
    if (!chosen.empty()) return chosen;
    std::error_code code;
    std::string program = programFolder();
    if (!program.empty()) {
        fs::path build = fs::path(program).parent_path() / "build-web";
        if (fs::exists(build / "index.html", code)) return build.string();
    }
    // Not tested for existence, so the caller must handle a failed read.
    return (fs::path(dataFolder()) / "web").string();
}

std::string smallFontFile(const char* name) {
    std::error_code code;
    if (fs::is_regular_file(name, code)) return name;
    fs::path installed = fs::path(dataFolder()) / name;
    return fs::is_regular_file(installed, code) ? installed.string() : "";
}
