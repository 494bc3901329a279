// Files read into memory, never more than a ceiling, and files replaced
// whole: written beside their place under a temporary name, then renamed
// over it, so a failed run leaves the old file as it was.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Reads at most `maxBytes` of the file into `bytes` and gives its whole size;
// false when it cannot be read.
bool readFileStart(const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes, uintmax_t& size);
bool fileExists(const std::string& path);

// A file written in full under a temporary name, not yet in its place.
struct PendingFile {
    std::string path;
    std::string temporary;
};

// On failure `error` reads "cannot write PATH: reason" and nothing is left.
bool writePending(const std::string& path, const std::vector<uint8_t>& bytes, PendingFile& pending,
                  std::string& error);
// Moves the file into its place; on failure it is removed.
bool commitPending(PendingFile& pending, std::string& error);
void discardPending(PendingFile& pending);
