// DOS file services over POSIX: data files are only ever opened for reading.
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <system_error>
#include <sys/stat.h>
#include <unistd.h>

#include "machine/process.h"
#include "platform/platform.h"

namespace platform {

// Handles are descriptors plus one, so 0 can mean failure as under DOS.
int fileOpenForReading(const char* name) {
    int fd;
    do {
        fd = ::open(name, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return 0;
    struct stat info;
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(fd);
        return 0;
    }
    // Opened without blocking, so a pipe with no writer cannot hold up the
    // open; its reads then wait for the data like a file's.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd + 1;
}

// A pipe or a terminal can keep a read waiting: an interrupt ends it, as it
// ends any other wait.
uint16_t fileRead(int handle, void* destination, uint16_t count) {
    if (handle <= 0) return 0;
    uint8_t* out = static_cast<uint8_t*>(destination);
    uint16_t done = 0;
    while (done < count) {
        machine::exitOnPendingSignal();
        ssize_t got = ::read(handle - 1, out + done, count - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done = static_cast<uint16_t>(done + got);
    }
    return done;
}

int fileClose(int handle) {
    if (handle <= 0) return 6; // DOS: invalid handle
    return ::close(handle - 1) == 0 ? 0 : 6;
}

// The build says where the data folder lies from the programs' folder.
#ifndef LUMORA_DATA_FROM_PROGRAM
#define LUMORA_DATA_FROM_PROGRAM "../share/lumora"
#endif

// Where nothing is installed beside the program (a build tree), its own
// folder holds the data files the build writes.
const char* installedDataFolder() {
    static const std::string folder = [] {
        std::error_code error;
        std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
        if (error || !program.is_absolute()) return std::string();
        std::filesystem::path installed = (program.parent_path() / LUMORA_DATA_FROM_PROGRAM).lexically_normal();
        return std::filesystem::is_directory(installed, error) ? installed.string() : program.parent_path().string();
    }();
    return folder.c_str();
}

} // namespace platform
