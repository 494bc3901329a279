// Files read into memory, never more than a ceiling.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Reads at most `maxBytes` of the file into `bytes` and gives its whole size;
// false when it cannot be read.
bool readFileStart(const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes, uintmax_t& size);
bool fileExists(const std::string& path);
