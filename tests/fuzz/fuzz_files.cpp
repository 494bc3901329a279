/*
 * Makes one temporary folder on the first path request and returns every later path inside it.
 * Writing replaces the whole file at the given path, and a failure of either step prints the
 * system's reason and aborts.
 */
#include "fuzz_files.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

namespace {

std::string folder;

void removeFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

} // namespace

std::string fuzzFilePath(const std::string& name) {
    if (folder.empty()) {
        std::string pattern = (std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp") + std::string("/lumora-fuzz-XXXXXX");
        // mkdtemp fills in the X's within pattern itself, so folder takes the finished name
        // afterwards.
        if (::mkdtemp(pattern.data()) == nullptr) std::perror("lumora fuzz: cannot make a folder"), std::abort();
        folder = pattern;
        std::atexit(removeFolder);
    }
    return folder + "/" + name;
}

void writeFuzzBytes(const std::string& path, const uint8_t* data, size_t size) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || (size > 0 && std::fwrite(data, 1, size, file) != size) || std::fclose(file) != 0)
        std::perror("lumora fuzz: cannot write a file"), std::abort();
}
