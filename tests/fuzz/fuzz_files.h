// Files for the lumora-slides fuzz targets, in a private folder in memory
// (/dev/shm where there is one) that is removed at exit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

std::string fuzzFilePath(const std::string& name);
void writeFuzzBytes(const std::string& path, const uint8_t* data, size_t size);
