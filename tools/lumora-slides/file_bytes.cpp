/*
 * Reads the start of regular files and replaces files in two steps: writePending fills a temporary
 * file next to the target, and commitPending renames it over the target. The PendingFile carries
 * both paths from one step to the other, so a caller can have several files pending before it
 * commits the first. A step that fails leaves the PendingFile empty, and discarding an empty one
 * does nothing.
 */
#include "file_bytes.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    // `size` stays the whole size when the buffer is cut: a file of 10 bytes read with a ceiling
    // of 4 gives 4 bytes and a size of 10. A file that shrinks before the read comes up short and
    // counts as unreadable.
    bytes.resize(static_cast<size_t>(std::min<uintmax_t>(size, maxBytes)));
    return in && in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

namespace {

bool writeAll(int fd, const std::vector<uint8_t>& bytes) {
    for (size_t at = 0; at < bytes.size();) {
        ssize_t done = ::write(fd, bytes.data() + at, bytes.size() - at);
        if (done < 0 && errno == EINTR) continue;
        // A write of nothing sets no errno, and the caller builds its message from errno.
        if (done == 0) errno = EIO;
        if (done <= 0) return false;
        at += static_cast<size_t>(done);
    }
    return true;
}

// The permissions a newly created file gets (mkstemp makes it private).
mode_t newFileMode() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

bool writePending(const std::string& path, const std::vector<uint8_t>& bytes, PendingFile& pending,
                  std::string& error) {
    pending = {path, path + ".partXXXXXX"};
    // mkstemp writes the name it chose over the X's, so it needs a writable, null-terminated copy.
    std::vector<char> name(pending.temporary.begin(), pending.temporary.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        pending = {};
        return false;
    }
    pending.temporary = name.data();
    bool written = writeAll(fd, bytes) && ::fchmod(fd, newFileMode()) == 0 && ::fsync(fd) == 0;
    // Kept now, because close may change errno; close can itself be the first to report a failed
    // write.
    int reason = errno;
    if (::close(fd) != 0 && written) written = false, reason = errno;
    if (!written) {
        error = "cannot write " + path + ": " + std::strerror(reason);
        discardPending(pending);
        return false;
    }
    return true;
}

bool commitPending(PendingFile& pending, std::string& error) {
    if (std::rename(pending.temporary.c_str(), pending.path.c_str()) != 0) {
        error = "cannot write " + pending.path + ": " + std::strerror(errno);
        discardPending(pending);
        return false;
    }
    pending = {};
    return true;
}

void discardPending(PendingFile& pending) {
    if (!pending.temporary.empty()) ::unlink(pending.temporary.c_str());
    pending = {};
}
