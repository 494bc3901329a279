/*
 * Reads files within size limits and replaces files so that a run that fails or is stopped can be
 * undone or finished. A write goes through findOutputPlace, which pins the target's folder as an
 * open descriptor, then writePending, which fills a synced temporary beside the target, then
 * commitPending, which keeps the old files, writes a record and renames. Later steps work on bare
 * names under that descriptor, so a path that changes meanwhile does not redirect them.
 * Temporaries are also listed in a fixed table that the signal handler reads. If the process dies
 * between renames, repairInterrupted completes or drops the set from the record.
 */
#include "commands/file_bytes.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "shared/ending_signals.h"

namespace {

// The temporary files that exist now, for the signal handler, which may only
// read fixed memory: a slot is filled before it is marked in use, and its
// folder stays open while it is.
constexpr int MaxTemporaries = 64;
// One slot of the table. The name is an array rather than a std::string so that the handler reads
// no heap memory; the extra byte holds the terminator.
struct Temporary {
    int folder;
    char name[NAME_MAX + 1];
};
Temporary temporaries[MaxTemporaries];
// The flag that publishes a slot. sig_atomic_t is read and written whole even when a signal
// arrives in between.
volatile sig_atomic_t inUse[MaxTemporaries];
// Every signal that ends the tool from outside, and a closed pipe.
std::vector<int> cleanupSignals() {
    std::vector<int> signals(std::begin(shared::EndingSignals), std::end(shared::EndingSignals));
    signals.push_back(SIGPIPE);
    return signals;
}
// One list serves both installCleanup and SignalsHeld, so each signal that can start the handler
// is also held back while files are placed.
const std::vector<int> CleanupSignals = cleanupSignals();

extern "C" void removeTemporariesAndStop(int signal) {
    removeTemporaries();
    ::signal(signal, SIG_DFL);
    // A signal stays blocked while its own handler runs, so without unblocking it the raise below
    // would only leave it pending. The default action is already back by then, and the parent sees
    // a death by that signal.
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal); // ends the process as the signal would have
}

// Called from remember, so signal handling stays as it was until the first temporary file is
// noted.
void installCleanup() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    for (int signal : CleanupSignals) {
        // With SA_SIGINFO the handler is held in sa_sigaction, so that flag is tested before
        // sa_handler is read.
        struct sigaction old {};
        // Ignored stays ignored (as under nohup); a handler someone else set,
        // such as a test harness's timer, stays theirs.
        if (::sigaction(signal, nullptr, &old) != 0 || (old.sa_flags & SA_SIGINFO) || old.sa_handler != SIG_DFL)
            continue;
        struct sigaction action {};
        action.sa_handler = removeTemporariesAndStop;
        sigemptyset(&action.sa_mask);
        // The other ending signals wait while the handler runs, so a second one cannot cut the
        // removal short.
        for (int other : CleanupSignals) sigaddset(&action.sa_mask, other);
        ::sigaction(signal, &action, nullptr);
    }
}

// Notes a temporary for the signal handler. With no free slot, or a name too long for one, nothing
// is noted; the ordinary removal through PendingFile does not depend on the table.
void remember(const OutputPlace& place, const std::string& name) {
    installCleanup();
    if (name.size() > NAME_MAX) return;
    for (int i = 0; i < MaxTemporaries; ++i)
        if (!inUse[i]) {
            // Only the descriptor's number is kept, not a share in the folder, so forget has to
            // run before the last OutputPlace holding that folder goes.
            temporaries[i].folder = place.folder->fd;
            std::memcpy(temporaries[i].name, name.c_str(), name.size() + 1);
            inUse[i] = 1;
            return;
        }
}

// Matches the descriptor number as well as the name. Two places opened separately on one folder
// have different numbers, so the place passed here must share the folder given to remember.
void forget(const OutputPlace& place, const std::string& name) {
    for (int i = 0; i < MaxTemporaries; ++i)
        if (inUse[i] && temporaries[i].folder == place.folder->fd && name == temporaries[i].name) inUse[i] = 0;
}

// An empty name means there is nothing to remove, so repeated calls do no harm. The file goes
// before its slot is freed: a signal in between merely tries the unlink again, while the other
// order could leave the file behind.
void removeTemporary(const OutputPlace& place, std::string& name) {
    if (name.empty()) return;
    ::unlinkat(place.folder->fd, name.c_str(), 0);
    forget(place, name);
    name.clear();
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
    // Puts the earlier mask back instead of unblocking the list, so a signal the caller had
    // blocked stays blocked. One that arrived meanwhile is delivered here.
    ~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &old, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;
};

// Reads up to `want` bytes; false on a read error.
bool readUpTo(int fd, uintmax_t want, std::vector<uint8_t>& bytes) {
    bytes.clear();
    constexpr size_t Chunk = 1 << 16;
    while (bytes.size() < want) {
        // Asks for at most 64 KiB at a time: for a want of 100000 the full reads are 65536 and
        // then 34464 bytes. Memory so grows with what is really read, not with what was asked for.
        size_t at = bytes.size(), ask = static_cast<size_t>(std::min<uintmax_t>(Chunk, want - at));
        bytes.resize(at + ask);
        ssize_t got = ::read(fd, bytes.data() + at, ask);
        // Drops the part of the chunk that was not filled; an error counts as nothing read, so a
        // retry after EINTR starts at the same offset.
        bytes.resize(at + static_cast<size_t>(std::max<ssize_t>(got, 0)));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        // The end of the file before `want` is no error, so callers that care must look at the
        // number of bytes.
        if (got == 0) break;
    }
    return true;
}

// Opens a regular file to read: a FIFO would wait for a writer forever and a
// device has no end, so both are refused (ENXIO, or EISDIR for a folder),
// without waiting, and so is a file another program swaps in meanwhile.
int openToRead(const std::string& path, struct stat& info) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return -1;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        int reason = S_ISDIR(info.st_mode) ? EISDIR : S_ISREG(info.st_mode) ? errno : ENXIO;
        ::close(fd);
        // Set after the close, which may change errno itself; callers take their message from it.
        errno = reason;
        return -1;
    }
    // Non-blocking mode was needed only for the open; reads are then put back to ordinary waiting
    // ones.
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

// A write may take only part of the bytes, so the loop goes on from where it stopped.
bool writeAll(int fd, const std::vector<uint8_t>& bytes) {
    for (size_t at = 0; at < bytes.size();) {
        ssize_t done = ::write(fd, bytes.data() + at, bytes.size() - at);
        if (done < 0 && errno == EINTR) continue;
        // A write of zero bytes sets no errno, so one is supplied for the caller's message.
        if (done == 0) errno = EIO;
        if (done <= 0) return false;
        at += static_cast<size_t>(done);
    }
    return true;
}

// The permissions of the file being replaced, or those a new file gets.
mode_t modeFor(const OutputPlace& place) {
    struct stat info {};
    if (::fstatat(place.folder->fd, place.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
        return info.st_mode & 07777;
    // The mask can be read only by setting it, so it is put back at once. With a mask of 022 a new
    // file gets 0666 & ~022 = 0644.
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

std::string cannotWrite(const OutputPlace& place, int reason) {
    return "cannot write " + quotedPath(place.path) + ": " + std::strerror(reason);
}

// A new, empty, private file in the place's folder named after it, a
// `kind` ("part", "old") and six random characters; never one that is there.
int makeTemporary(const OutputPlace& place, const char* kind, std::string& name) {
    static const char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::random_device seed;
    static std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = place.name + "." + kind;
        for (int i = 0; i < 6; ++i) candidate += Letters[random() % (sizeof Letters - 1)];
        // Cut from the front, so that the kind and the random letters survive. With a NAME_MAX of
        // 255, a target name of 250 bytes makes a candidate of 250 + 5 + 6 = 261 for "part", which
        // loses its first 6.
        if (candidate.size() > NAME_MAX) candidate.erase(0, candidate.size() - NAME_MAX);
        // O_EXCL makes creation fail on anything already there, even a dangling link. Mode 0600
        // keeps the contents private until writePending sets the final permissions.
        int fd = ::openat(place.folder->fd, candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) return name = candidate, remember(place, name), fd;
        // Only a name clash is worth another try; a full disk or a missing permission would fail
        // the same way each time.
        if (errno != EEXIST) return -1;
    }
    return -1;
}

// Keeps the file now in the place under a temporary name, so that it can be
// put back: a second link to it, or where the file system has none, a copy.
bool keepOld(PendingFile& pending, std::string& error) {
    const OutputPlace& place = pending.place;
    struct stat info {};
    // Nothing in the place is a success with an empty backup. commitPending reads that emptiness
    // later as "the place must still be free", and on undoing as "remove the new file".
    if (::fstatat(place.folder->fd, place.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT || (error = cannotWrite(place, errno), false);
    // Made only to reserve an unused name and list it in the table. The file itself is removed
    // again, because linkat needs its target name to be free.
    int fd = makeTemporary(place, "old", pending.backup);
    if (fd < 0) return error = cannotWrite(place, errno), false;
    ::close(fd);
    ::unlinkat(place.folder->fd, pending.backup.c_str(), 0);
    // With a link the old file also stays under its own name, so the target does not go missing
    // before the rename replaces it.
    bool kept = ::linkat(place.folder->fd, place.name.c_str(), place.folder->fd, pending.backup.c_str(), 0) == 0;
    if (!kept) {
        int copy = ::openat(place.folder->fd, pending.backup.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        int from = ::openat(place.folder->fd, place.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        std::vector<uint8_t> chunk;
        kept = copy >= 0 && from >= 0;
        while (kept && readUpTo(from, 1 << 20, chunk) && !chunk.empty()) kept = writeAll(copy, chunk);
        int reason = errno;
        if (copy >= 0) ::close(copy);
        if (from >= 0) ::close(from);
        errno = reason;
    }
    if (!kept) error = cannotWrite(place, errno), removeTemporary(place, pending.backup);
    return kept;
}

// Renames within one folder; where the place must still be free, never over
// something that appeared there meanwhile.
bool placeFile(const OutputPlace& place, const std::string& from, bool replaces) {
    int folder = place.folder->fd;
    if (replaces) return ::renameat(folder, from.c_str(), folder, place.name.c_str()) == 0;
    if (::renameat2(folder, from.c_str(), folder, place.name.c_str(), RENAME_NOREPLACE) == 0) return true;
    // These two mean that the kernel or file system does not know the flag. Another error, such as
    // EEXIST, is a real refusal and must not reach the fallback.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without it: a new link fails on anything there, as the rename should.
    if (::linkat(folder, from.c_str(), folder, place.name.c_str(), 0) != 0) return false;
    ::unlinkat(folder, from.c_str(), 0);
    return true;
}

// The record of files being placed together, beside the first of them: one
// line for each, its name, its temporary's and its backup's ("-" for none).
constexpr const char* RecordKind = ".replacing";

// For a first file "a.png" this is "a.png.replacing". repairInterrupted builds the same name, so
// it finds the record only when given the place of the first file in the set.
std::string recordName(const OutputPlace& first) { return first.name + RecordKind; }

// Compares device and inode, since each place may have its own descriptor for the same folder. The
// record holds bare names, which mean something only within one folder.
bool oneFolder(const std::vector<PendingFile*>& files) {
    struct stat first {}, other {};
    if (::fstat(files.front()->place.folder->fd, &first) != 0) return false;
    for (PendingFile* file : files)
        if (::fstat(file->place.folder->fd, &other) != 0 || other.st_dev != first.st_dev || other.st_ino != first.st_ino)
            return false;
    return true;
}

// Written under a temporary name, synced and then renamed, so that the record does not appear
// under its real name half written. On success `temporary` holds that real name, for commitPending
// to remove.
bool writeRecord(const std::vector<PendingFile*>& files, std::string& temporary, std::string& error) {
    const OutputPlace& first = files.front()->place;
    std::string text;
    for (const PendingFile* file : files)
        text += file->place.name + "\t" + file->temporary + "\t" + (file->backup.empty() ? "-" : file->backup) + "\n";
    OutputPlace record{first.path, first.folder, recordName(first), false};
    int fd = makeTemporary(record, "part", temporary);
    bool written = fd >= 0 && writeAll(fd, std::vector<uint8_t>(text.begin(), text.end())) && ::fsync(fd) == 0;
    int reason = errno;
    if (fd >= 0) ::close(fd);
    written = written && ::renameat(first.folder->fd, temporary.c_str(), first.folder->fd, record.name.c_str()) == 0;
    reason = written ? 0 : reason ? reason : errno;
    if (!written) return removeTemporary(record, temporary), error = cannotWrite(first, reason), false;
    forget(record, temporary);
    temporary = record.name;
    remember(record, temporary); // a signal before the renames takes it with the rest
    return true;
}

// The test suite stops the tool dead at a chosen step of placing files
// (LUMORA_SLIDES_KILL_AT=N), as a power cut would.
void killPoint(int step) {
    static const char* at = std::getenv("LUMORA_SLIDES_KILL_AT");
    if (at && std::atoi(at) == step) ::raise(SIGKILL);
}

// The target, a dot, the kind and exactly six more characters: for "a.png" and "part",
// "a.png.part" has 10, so the name must have 16. This keeps a record from naming unrelated files
// for repairInterrupted to move or delete.
bool isOwnName(const std::string& name, const std::string& target, const char* kind) {
    std::string start = target + "." + kind;
    return name.size() == start.size() + 6 && name.rfind(start, 0) == 0 && name.find('/') == std::string::npos;
}

} // namespace

// Runs inside the signal handler, so it keeps to unlinkat and the fixed table: no allocation, no
// locks, no strings.
void removeTemporaries() {
    for (int i = 0; i < MaxTemporaries; ++i)
        if (inUse[i]) ::unlinkat(temporaries[i].folder, temporaries[i].name, 0);
}

OpenFolder::~OpenFolder() {
    if (fd >= 0) ::close(fd);
}

// Follows links, so a link to nothing counts as missing, as does a path that cannot be looked up.
bool fileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// Looks at the path afresh after a failed read to find words for it. A folder where an "info file"
// was wanted gives "it is a folder, not an info file".
std::string unreadableReason(const std::string& path, const std::string& what) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return errno == ENOENT ? "no such " + what : std::strerror(errno);
    const char* kind = S_ISFIFO(info.st_mode)                          ? "a FIFO"
                       : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "a device"
                       : S_ISSOCK(info.st_mode)                         ? "a socket"
                       : S_ISDIR(info.st_mode)                          ? "a folder"
                                                                        : nullptr;
    bool vowel = !what.empty() && std::strchr("aeiou", what[0]);
    if (kind) return std::string("it is ") + kind + (vowel ? ", not an " : ", not a ") + what;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    int reason = errno;
    if (fd >= 0) ::close(fd);
    return fd >= 0 ? "cannot read the " + what : "cannot read the " + what + ": " + std::strerror(reason);
}

// `size` is the file's whole size while `bytes` holds at most `maxBytes`, so a caller can tell a
// longer file from a complete one. With `maxBytes` 0 it only tests whether the file opens as a
// regular one.
bool readFileStart(const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes, uintmax_t& size) {
    struct stat info {};
    int fd = openToRead(path, info);
    if (fd < 0) return false;
    size = static_cast<uintmax_t>(info.st_size);
    bool read = readUpTo(fd, std::min<uintmax_t>(size, maxBytes), bytes);
    ::close(fd);
    return read;
}

// The descriptor returned is the caller's to close. A file of exactly `limit` bytes is accepted.
int openWholeFile(const std::string& path, size_t limit, uintmax_t& size, std::string& error, const std::string& what) {
    struct stat info {};
    int fd = openToRead(path, info);
    if (fd < 0) return error = unreadableReason(path, what), -1;
    size = static_cast<uintmax_t>(info.st_size);
    if (size > limit) {
        ::close(fd);
        error = "the " + what + " is larger than " + sizeText(limit) + " (" + sizeText(size) + ")";
        return -1;
    }
    return fd;
}

bool readWholeFile(const std::string& path, size_t limit, std::vector<uint8_t>& bytes, std::string& error,
                   const std::string& what) {
    uintmax_t size = 0;
    int fd = openWholeFile(path, limit, size, error, what);
    if (fd < 0) return false;
    // Asks for one byte over the limit, so a file that grew after its size was checked is noticed:
    // with a limit of 100, reading 101 bytes means refusal.
    bool read = readUpTo(fd, static_cast<uintmax_t>(limit) + 1, bytes);
    int reason = errno;
    ::close(fd);
    if (!read) return error = "cannot read the " + what + ": " + std::strerror(reason), false;
    if (bytes.size() > limit) return bytes.clear(), error = "the " + what + " is larger than " + sizeText(limit), false;
    return true;
}

// Below 10 KiB only whole KiB are shortened: 2048 gives "2 KiB" but 1536 gives "1536 bytes". Above
// that one decimal is kept, so 15000 gives "14.6 KiB" and 1572864 gives "1.5 MiB".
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

bool findOutputPlace(const std::string& path, OutputPlace& place, std::string& reason) {
    place = {path, nullptr, "", false};
    std::shared_ptr<OpenFolder> from; // where a relative link's text starts
    std::string at = path;
    // Each turn looks at one name and follows it if it is a link. Up to 40 links are followed; a
    // longer chain or a loop ends in ELOOP.
    for (int hops = 0; hops <= 40; ++hops) {
        // "out/quiz.html" splits into "out" and "quiz.html", a bare "quiz.html" belongs to ".",
        // and "/quiz.html" to "/". A path ending in a slash leaves an empty name, refused below as
        // a folder.
        size_t slash = at.find_last_of('/');
        std::string folderPath = slash == std::string::npos ? "." : slash == 0 ? "/" : at.substr(0, slash);
        std::string name = slash == std::string::npos ? at : at.substr(slash + 1);
        if (name.empty() || name == "." || name == "..") return reason = "it is a folder", false;
        // The folders on the way are followed by the kernel, under its own rule for links.
        int fd = ::openat(from ? from->fd : AT_FDCWD, folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return reason = errno == ENOENT ? "no such folder" : std::strerror(errno), false;
        auto folder = std::make_shared<OpenFolder>(fd);
        struct stat info {}, folderInfo {};
        // A free name is a valid place, also when a link led to it: the new file is then made
        // where the link points.
        if (::fstatat(fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) return reason = std::strerror(errno), false;
            place.folder = folder, place.name = name, place.exists = false;
            return true;
        }
        if (!S_ISLNK(info.st_mode)) {
            place.folder = folder, place.name = name, place.exists = true;
            return true;
        }
        if (::fstat(fd, &folderInfo) != 0) return reason = std::strerror(errno), false;
        // Sticky and writable by everyone, as /tmp usually is. There a link is followed only if it
        // belongs to the folder's owner or to this user.
        bool shared = (folderInfo.st_mode & S_ISVTX) && (folderInfo.st_mode & S_IWOTH);
        if (shared && info.st_uid != folderInfo.st_uid && info.st_uid != ::geteuid())
            return reason = "it is a link another user made in a shared folder", false;
        std::vector<char> text(PATH_MAX + 1);
        ssize_t length = ::readlinkat(fd, name.c_str(), text.data(), text.size());
        if (length < 0) return reason = std::strerror(errno), false;
        // readlinkat cuts a long text without saying so, and adds no terminator. A completely
        // filled buffer is therefore taken as too long.
        if (length == 0 || static_cast<size_t>(length) >= text.size()) return reason = std::strerror(ENAMETOOLONG), false;
        at.assign(text.data(), static_cast<size_t>(length));
        // A relative link counts from the folder that holds it, so the next openat starts there;
        // an absolute one ignores this descriptor.
        from = folder;
    }
    return reason = std::strerror(ELOOP), false;
}

bool writePending(const OutputPlace& place, const std::vector<uint8_t>& bytes, PendingFile& pending,
                  std::string& error) {
    discardPending(pending);
    pending.place = place;
    int fd = makeTemporary(place, "part", pending.temporary);
    if (fd < 0) return error = cannotWrite(place, errno), pending = {}, false;
    // Permissions are set while the file still has its temporary name, so the target does not show
    // up with 0600. The sync comes before any rename, so that the new name does not reach the disk
    // ahead of its contents.
    bool written = writeAll(fd, bytes) && ::fchmod(fd, modeFor(place)) == 0 && ::fsync(fd) == 0;
    int reason = errno;
    // Some file systems report a failed write only on close, so that counts as a failure too.
    if (::close(fd) != 0 && written) written = false, reason = errno;
    if (!written) return error = cannotWrite(place, reason), discardPending(pending), false;
    return true;
}

// Places all files or undoes the renames already made. Each entry must come from a successful
// writePending, and all are emptied on return, whatever the result.
bool commitPending(std::vector<PendingFile*> files, std::string& error) {
    bool placed = true;
    for (PendingFile* file : files) placed = placed && keepOld(*file, error);
    std::string record;
    // A single file needs no record, because one rename either happens or does not.
    bool recorded = placed && files.size() > 1 && oneFolder(files);
    if (recorded) placed = writeRecord(files, record, error);
    if (!placed) {
        for (PendingFile* file : files) discardPending(*file);
        return false;
    }
    // Until here a signal may simply remove the temporaries. From the first rename on that would
    // leave a mixed set, so signals wait until the set is placed or put back.
    SignalsHeld held;
    killPoint(1);
    size_t done = 0;
    for (; done < files.size(); ++done) {
        PendingFile& file = *files[done];
        if (!placeFile(file.place, file.temporary, !file.backup.empty())) {
            error = cannotWrite(file.place, errno);
            break;
        }
        // The temporary's name no longer exists after the rename; clearing it also tells
        // discardPending that only the backup is left.
        forget(file.place, file.temporary);
        file.temporary.clear();
        killPoint(2 + static_cast<int>(done));
    }
    placed = done == files.size();
    // `done` is the index of the file that failed, which was not moved. If the third of three
    // fails, it is 2, and files 1 and 0 are put back in that order.
    while (!placed && done-- > 0) { // the first files go back as they were
        PendingFile& file = *files[done];
        int folder = file.place.folder->fd;
        if (file.backup.empty()) ::unlinkat(folder, file.place.name.c_str(), 0);
        else if (::renameat(folder, file.backup.c_str(), folder, file.place.name.c_str()) == 0)
            forget(file.place, file.backup), file.backup.clear();
    }
    if (recorded) {
        // removeTemporary uses only the folder of a place. It has to be the first file's own,
        // because the record was remembered under that descriptor.
        OutputPlace at{"", files.front()->place.folder, "", false};
        removeTemporary(at, record);
    }
    for (PendingFile* file : files) discardPending(*file);
    return placed;
}

bool writeInPlace(const OutputPlace& place, const std::vector<uint8_t>& bytes, std::string& error) {
    PendingFile pending;
    return writePending(place, bytes, pending, error) && commitPending({&pending}, error);
}

// A PendingFile without a folder owns nothing, so this may be called on a fresh or already
// discarded one.
void discardPending(PendingFile& pending) {
    if (pending.place.folder) {
        removeTemporary(pending.place, pending.temporary);
        removeTemporary(pending.place, pending.backup);
    }
    pending = {};
}

// Returns an empty text when there is nothing it will act on, else a message saying what was done.
// All lines are checked before the first file is touched, so one bad line leaves the whole folder
// as it is.
std::string repairInterrupted(const OutputPlace& place) {
    if (!place.folder) return "";
    int folder = place.folder->fd;
    std::string name = recordName(place);
    int fd = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat info {};
    // Only a record this user left, as a regular file of a sane size.
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() || info.st_size > 65536) {
        if (fd >= 0) ::close(fd);
        return "";
    }
    std::vector<uint8_t> bytes;
    bool read = readUpTo(fd, static_cast<uintmax_t>(info.st_size), bytes);
    ::close(fd);
    struct Entry {
        std::string target, temporary, backup;
    };
    std::vector<Entry> entries;
    std::string text(bytes.begin(), bytes.end());
    for (size_t at = 0; read && at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) break;
        std::string line = text.substr(at, end - at);
        at = end + 1;
        size_t tab1 = line.find('\t'), tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
        if (tab2 == std::string::npos) return "";
        Entry entry{line.substr(0, tab1), line.substr(tab1 + 1, tab2 - tab1 - 1), line.substr(tab2 + 1)};
        // Names of this folder that the writer itself makes, never a path.
        if (entry.target.empty() || entry.target.find('/') != std::string::npos || entry.target == "." ||
            entry.target == ".." || !isOwnName(entry.temporary, entry.target, "part") ||
            (entry.backup != "-" && !isOwnName(entry.backup, entry.target, "old")))
            return "";
        entries.push_back(entry);
    }
    if (entries.empty()) return "";
    SignalsHeld held;
    // The temporaries were whole before the record was written, and were
    // placed in order: once the first has moved, the rest follow it.
    struct stat there {};
    // The first temporary tells the two cases apart. Stopped after the first of three renames, it
    // is gone, so the other two are moved into place. Stopped before it, all three are still
    // waiting and are deleted, and the old files stay.
    bool begun = ::fstatat(folder, entries.front().temporary.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0;
    std::string names;
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        names += (i == 0 ? "" : i + 1 == entries.size() ? " and " : ", ") + quotedPath(entry.target);
        bool waiting = ::fstatat(folder, entry.temporary.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0;
        if (begun && waiting) ::renameat(folder, entry.temporary.c_str(), folder, entry.target.c_str());
        else if (waiting) ::unlinkat(folder, entry.temporary.c_str(), 0);
        // The backup goes in both cases: either the new file is in place, or the old one still
        // stands under its own name.
        if (entry.backup != "-") ::unlinkat(folder, entry.backup.c_str(), 0);
    }
    ::unlinkat(folder, name.c_str(), 0);
    return "an earlier run was stopped while it replaced " + names + ": " +
           (begun ? "the new files are now in place" : "the old files stay, as they were") + "; removed what it left";
}
