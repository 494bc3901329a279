/*
 * Gives fuzz targets a private directory, a headless machine and zeroed buffers. Creating an
 * `InWorkDirectory` runs the one-time set-up and enters the directory; destroying it goes back
 * through the descriptor in `startDirectory`. Files are written by the name given, so such an
 * object must be alive to keep them in the private directory.
 */
#include "fuzz_support.h"
#include "backends/headless/headless.h"
#include "game/buffers.h"
#include "shared/game_state.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

std::string workDirectory;
int startDirectory = -1;

[[noreturn]] void fail(const char* what) {
    std::perror(what);
    std::abort();
}

void removeWorkDirectory() {
    std::error_code ignored;
    if (!workDirectory.empty()) std::filesystem::remove_all(workDirectory, ignored);
}

} // namespace

void fuzzSetUp() {
    // A filled path marks the set-up as done.
    if (!workDirectory.empty()) return;
    char pattern[] = "/tmp/lumora-fuzz-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) fail("lumora fuzz: cannot make a working directory");
    // Must be opened before the first `chdir`, while "." is still the starting directory.
    startDirectory = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (startDirectory < 0) fail("lumora fuzz: cannot keep the starting directory");
    workDirectory = pattern;
    std::atexit(removeWorkDirectory);
    headless::start(true, 0);
    allocateBuffers();
}

InWorkDirectory::InWorkDirectory() {
    fuzzSetUp();
    if (::chdir(workDirectory.c_str()) != 0) fail("lumora fuzz: cannot enter the working directory");
}

InWorkDirectory::~InWorkDirectory() {
    if (::fchdir(startDirectory) != 0) fail("lumora fuzz: cannot return to the starting directory");
}

void writeFuzzFile(const char* name, const uint8_t* data, size_t size) {
    FILE* file = std::fopen(name, "wb");
    // Closing is checked too, because buffered bytes may fail to be written only then.
    if (file == nullptr || (size > 0 && std::fwrite(data, 1, size, file) != size) || std::fclose(file) != 0)
        fail("lumora fuzz: cannot write a data file");
}

void removeFuzzFile(const char* name) { std::remove(name); }

void freshBuffers() {
    releaseBuffers();
    allocateBuffers();
    noInfo = 0;
    fileHandle = 0;
}

bool allZero(const uint8_t* at, size_t bytes) {
    for (size_t i = 0; i < bytes; ++i)
        if (at[i] != 0) return false;
    return true;
}
