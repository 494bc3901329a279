#include "file_bytes.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

bool fileExists(const std::string& path) {
    std::error_code code;
    return std::filesystem::exists(path, code);
}

bool readFileStart(const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes, uintmax_t& size) {
    std::error_code code;
    if (!std::filesystem::is_regular_file(path, code)) return false;
    size = std::filesystem::file_size(path, code);
    if (code) return false;
    std::ifstream in(path, std::ios::binary);
    bytes.resize(static_cast<size_t>(std::min<uintmax_t>(size, maxBytes)));
    return in && in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
