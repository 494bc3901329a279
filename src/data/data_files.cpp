// Shared file operations of the loaders. Files open for reading only, so a
// read-only slide file installed for every user loads like any other.
#include "data/data_files.h"

#include <filesystem>
#include <system_error>

#include "platform/platform.h"

int openDataFile(const char* name) { return platform::fileOpenForReading(name); }

uint16_t readDataFile(void* destination, uint16_t count, int handle) {
    return platform::fileRead(handle, destination, count);
}

int closeDataFile(int handle) { return platform::fileClose(handle); }

namespace {
bool exists(const std::string& name) {
    std::error_code error;
    return !name.empty() && std::filesystem::exists(name, error);
}
} // namespace

std::string installedDataFile(const char* name, const char* folder) {
    std::string path = platform::installedDataFolder();
    if (path.empty()) return "";
    if (*folder != '\0') path += std::string("/") + folder;
    return path + "/" + name;
}

std::string findDataFile(const char* name, const char* folder) {
    if (exists(name)) return name;
    if (*name == '\0' || *name == '/') return "";
    std::string installed = installedDataFile(name, folder);
    return exists(installed) ? installed : "";
}
