#include "commands/file_bytes.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The temporary files that exist now, for the signal handler, which may only
// read fixed memory: a slot is filled before it is marked in use.
constexpr int MaxTemporaries = 64;
char temporaries[MaxTemporaries][PATH_MAX];
volatile sig_atomic_t inUse[MaxTemporaries];
constexpr int CleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void removeTemporariesAndStop(int signal) {
    for (int i = 0; i < MaxTemporaries; ++i)
        if (inUse[i]) ::unlink(temporaries[i]);
    ::signal(signal, SIG_DFL);
    ::raise(signal); // ends the process as the signal would have
}

void installCleanup() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    for (int signal : CleanupSignals) {
        struct sigaction old {};
        if (::sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue; // as under nohup
        struct sigaction action {};
        action.sa_handler = removeTemporariesAndStop;
        sigemptyset(&action.sa_mask);
        for (int other : CleanupSignals) sigaddset(&action.sa_mask, other);
        ::sigaction(signal, &action, nullptr);
    }
}

void remember(const std::string& path) {
    installCleanup();
    if (path.size() >= PATH_MAX) return;
    for (int i = 0; i < MaxTemporaries; ++i)
        if (!inUse[i]) {
            std::memcpy(temporaries[i], path.c_str(), path.size() + 1);
            inUse[i] = 1;
            return;
        }
}

void forget(const std::string& path) {
    for (int i = 0; i < MaxTemporaries; ++i)
        if (inUse[i] && path == temporaries[i]) inUse[i] = 0;
}

void removeTemporary(std::string& path) {
    if (path.empty()) return;
    ::unlink(path.c_str());
    forget(path);
    path.clear();
}

// The signals that would remove temporary files wait while files are placed.
struct SignalsHeld {
    sigset_t old;
    SignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (int signal : CleanupSignals) sigaddset(&held, signal);
        ::sigprocmask(SIG_BLOCK, &held, &old);
    }
    ~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &old, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;
};

// Reads up to `want` bytes; false on a read error.
bool readUpTo(int fd, uintmax_t want, std::vector<uint8_t>& bytes) {
    bytes.clear();
    constexpr size_t Chunk = 1 << 16;
    while (bytes.size() < want) {
        size_t at = bytes.size(), ask = static_cast<size_t>(std::min<uintmax_t>(Chunk, want - at));
        bytes.resize(at + ask);
        ssize_t got = ::read(fd, bytes.data() + at, ask);
        bytes.resize(at + static_cast<size_t>(std::max<ssize_t>(got, 0)));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) break;
    }
    return true;
}

// Opens a file to read; false, with errno set, when it cannot be read.
int openToRead(const std::string& path, struct stat& info) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return -1;
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        int reason = S_ISDIR(info.st_mode) ? EISDIR : errno;
        ::close(fd);
        errno = reason;
        return -1;
    }
    return fd;
}

bool writeAll(int fd, const std::vector<uint8_t>& bytes) {
    for (size_t at = 0; at < bytes.size();) {
        ssize_t done = ::write(fd, bytes.data() + at, bytes.size() - at);
        if (done < 0 && errno == EINTR) continue;
        if (done == 0) errno = EIO;
        if (done <= 0) return false;
        at += static_cast<size_t>(done);
    }
    return true;
}

// The permissions of the file being replaced, or those a new file gets
// (mkstemp makes it private).
mode_t modeFor(const std::string& target) {
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0) return info.st_mode & 07777;
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

std::string cannotWrite(const std::string& path, int reason) {
    return "cannot write " + inQuotes(path) + ": " + std::strerror(reason);
}

// A new empty file named `base` and six random characters.
int makeTemporary(const std::string& base, std::string& name) {
    std::vector<char> pattern(base.begin(), base.end());
    pattern.insert(pattern.end(), {'X', 'X', 'X', 'X', 'X', 'X', '\0'});
    int fd = ::mkstemp(pattern.data());
    if (fd >= 0) name = pattern.data(), remember(name);
    return fd;
}

bool copyInto(int to, const std::string& from) {
    struct stat info {};
    int fd = openToRead(from, info);
    if (fd < 0) return false;
    std::vector<uint8_t> chunk;
    bool copied = true;
    do copied = readUpTo(fd, 1 << 20, chunk) && writeAll(to, chunk);
    while (copied && !chunk.empty());
    ::close(fd);
    return copied;
}

// Keeps the file now at the target under a temporary name, so that it can be
// put back: a second link to it, or where the file system has none, a copy.
bool keepOld(PendingFile& pending, std::string& error) {
    struct stat info {};
    if (::lstat(pending.target.c_str(), &info) != 0) return errno == ENOENT || (error = cannotWrite(pending.path, errno), false);
    int fd = makeTemporary(pending.target + ".old", pending.backup);
    if (fd < 0) return error = cannotWrite(pending.path, errno), false;
    ::unlink(pending.backup.c_str());
    bool kept = ::link(pending.target.c_str(), pending.backup.c_str()) == 0;
    if (!kept) {
        int copy = ::open(pending.backup.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        kept = copy >= 0 && copyInto(copy, pending.target);
        if (copy >= 0) ::close(copy);
    }
    int reason = errno;
    ::close(fd);
    if (!kept) error = cannotWrite(pending.path, reason), removeTemporary(pending.backup);
    return kept;
}

} // namespace

bool fileExists(const std::string& path) {
    std::error_code code;
    return std::filesystem::exists(path, code);
}

bool readFileStart(const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes, uintmax_t& size) {
    struct stat info {};
    int fd = openToRead(path, info);
    if (fd < 0) return false;
    bool regular = S_ISREG(info.st_mode);
    uintmax_t whole = regular ? static_cast<uintmax_t>(info.st_size) : static_cast<uintmax_t>(maxBytes) + 1;
    bool read = readUpTo(fd, std::min<uintmax_t>(whole, static_cast<uintmax_t>(maxBytes) + (regular ? 0 : 1)), bytes);
    ::close(fd);
    size = regular ? whole : bytes.size();
    if (bytes.size() > maxBytes) bytes.resize(maxBytes);
    return read;
}

bool readWholeFile(const std::string& path, size_t limit, std::vector<uint8_t>& bytes, std::string& error,
                   const std::string& what) {
    struct stat info {};
    int fd = openToRead(path, info);
    if (fd < 0) {
        error = errno == ENOENT ? "no such " + what : errno == EISDIR ? "it is a folder, not a " + what
                                                                     : "cannot read the " + what + ": " + std::strerror(errno);
        return false;
    }
    auto tooLarge = [&](const std::string& found) {
        error = "the " + what + " is larger than " + sizeText(limit) + found;
        return false;
    };
    if (S_ISREG(info.st_mode) && static_cast<uintmax_t>(info.st_size) > limit) {
        ::close(fd);
        return tooLarge(" (" + sizeText(static_cast<uintmax_t>(info.st_size)) + ")");
    }
    bool read = readUpTo(fd, static_cast<uintmax_t>(limit) + 1, bytes);
    int reason = errno;
    ::close(fd);
    if (!read) return error = "cannot read the " + what + ": " + std::strerror(reason), false;
    if (bytes.size() > limit) return bytes.clear(), tooLarge("");
    return true;
}

std::string sizeText(uintmax_t bytes) {
    constexpr uintmax_t KiB = 1024, MiB = KiB * KiB;
    auto in = [&](uintmax_t unit, const char* name) {
        char text[32];
        if (bytes % unit == 0) std::snprintf(text, sizeof text, "%ju %s", bytes / unit, name);
        else std::snprintf(text, sizeof text, "%.1f %s", static_cast<double>(bytes) / static_cast<double>(unit), name);
        return std::string(text);
    };
    if (bytes >= MiB) return in(MiB, "MiB");
    if (bytes >= 10 * KiB || (bytes >= KiB && bytes % KiB == 0)) return in(KiB, "KiB");
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

std::string inQuotes(const std::string& path) { return "\"" + path + "\""; }

std::string writtenPath(const std::string& path) {
    std::filesystem::path at = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code code;
        if (!std::filesystem::is_symlink(at, code)) break;
        std::filesystem::path to = std::filesystem::read_symlink(at, code);
        if (code) break;
        at = to.is_absolute() ? to : at.parent_path() / to;
    }
    return at.string();
}

bool reservePending(const std::string& path, PendingFile& pending, std::string& error) {
    discardPending(pending);
    pending.path = path;
    pending.target = writtenPath(path);
    int fd = makeTemporary(pending.target + ".part", pending.temporary);
    if (fd < 0) return error = cannotWrite(path, errno), pending = {}, false;
    ::close(fd);
    return true;
}

bool finishPending(PendingFile& pending, std::string& error) {
    int fd = ::open(pending.temporary.c_str(), O_WRONLY | O_CLOEXEC);
    bool done = fd >= 0 && ::fchmod(fd, modeFor(pending.target)) == 0 && ::fsync(fd) == 0;
    int reason = errno;
    if (fd >= 0 && ::close(fd) != 0 && done) done = false, reason = errno;
    if (!done) error = cannotWrite(pending.path, reason), discardPending(pending);
    return done;
}

bool writePending(const std::string& path, const std::vector<uint8_t>& bytes, PendingFile& pending,
                  std::string& error) {
    if (!reservePending(path, pending, error)) return false;
    int fd = ::open(pending.temporary.c_str(), O_WRONLY | O_CLOEXEC);
    bool written = fd >= 0 && writeAll(fd, bytes);
    int reason = errno;
    if (fd >= 0 && ::close(fd) != 0 && written) written = false, reason = errno;
    if (!written) return error = cannotWrite(path, reason), discardPending(pending), false;
    return finishPending(pending, error);
}

bool commitPending(std::vector<PendingFile*> files, std::string& error) {
    bool placed = true;
    for (PendingFile* file : files) placed = placed && keepOld(*file, error);
    if (placed) {
        SignalsHeld held;
        size_t done = 0;
        for (; done < files.size(); ++done) {
            PendingFile& file = *files[done];
            if (std::rename(file.temporary.c_str(), file.target.c_str()) != 0) {
                error = cannotWrite(file.path, errno);
                break;
            }
            forget(file.temporary);
            file.temporary.clear();
        }
        placed = done == files.size();
        while (!placed && done-- > 0) { // the first files go back as they were
            PendingFile& file = *files[done];
            if (file.backup.empty()) ::unlink(file.target.c_str());
            else if (std::rename(file.backup.c_str(), file.target.c_str()) == 0) forget(file.backup), file.backup.clear();
        }
        for (PendingFile* file : files) discardPending(*file);
        return placed;
    }
    for (PendingFile* file : files) discardPending(*file);
    return false;
}

bool commitPending(PendingFile& pending, std::string& error) { return commitPending(std::vector{&pending}, error); }

void discardPending(PendingFile& pending) {
    removeTemporary(pending.temporary);
    removeTemporary(pending.backup);
    pending = {};
}
