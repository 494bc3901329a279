// What every fuzz target shares: a private working directory for the data
// files it writes, the headless machine and a fresh set of zeroed buffers.
#pragma once

#include <cstddef>
#include <cstdint>

// Makes a private directory for the data files and starts the headless
// machine. Safe to call more than once.
void fuzzSetUp();

// While one lives, the private directory is the current one (SMALL.FNT is
// read from there); the fuzzer's own paths stay relative to where it started.
struct InWorkDirectory {
    InWorkDirectory();
    ~InWorkDirectory();
    InWorkDirectory(const InWorkDirectory&) = delete;
    InWorkDirectory& operator=(const InWorkDirectory&) = delete;
};

// Writes `size` bytes as the file `name` in the current directory.
void writeFuzzFile(const char* name, const uint8_t* data, size_t size);
void removeFuzzFile(const char* name);

// Releases the eight buffers and obtains them again, zeroed, as a fresh start
// of the program would; also clears the game state that loaders set.
void freshBuffers();

// True when the `bytes` at `at` are all zero.
bool allZero(const uint8_t* at, size_t bytes);
