/*
 * Keeps a game on disk as a file of JSON lines beside a copy of its quiz. Starting a game replaces
 * both files and then goes through the same reopening as a resumed one, which reads the whole
 * lines, cuts off a torn end and leaves the descriptor at the end of the file. From then on
 * entries gather in memory until a flush writes and syncs them together. The descriptor and the
 * buffer are shared by the whole process without a mutex, so a journal must be open before the
 * first flush.
 */
#include "journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "shared/shown_text.h"

namespace {

int journalFd = -1;
std::string buffered;

// Reads errno, so call it straight after the call that failed.
std::string errorText(const std::string& what, const std::string& path) {
    return what + " " + quotedPath(path) + ": " + std::strerror(errno);
}

// The state folder and those above it, readable by the user alone when made here.
bool makeFolder(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    // Puts the error where errorText looks for it. The return value of create_directories is no
    // help here: it is false too when the folder already exists.
    if (error) errno = error.value();
    return !error;
}

// A write may take only part of the data, so this goes on from where it stopped; a signal's
// interruption is tried again.
bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t done = ::write(fd, data, size);
        if (done < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += done;
        size -= static_cast<size_t>(done);
    }
    return true;
}

// Written whole under a temporary name, then renamed into place.
std::string writeFileWhole(const std::string& path, const std::string& bytes) {
    std::string temporary = path + ".new";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return errorText("cannot write", temporary);
    // Synced before the rename, so that after a crash the final name does not stand for data that
    // never reached the disk.
    bool written = writeAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        // Worded before the unlink, which could change errno.
        std::string why = errorText("cannot write", path);
        ::unlink(temporary.c_str());
        return why;
    }
    return "";
}

// A rename is an entry in the folder, so the folder needs its own sync to make it last. This is a
// best effort: failure is not reported.
void syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

// Call it before startJournal or reopenJournal, which change the files. The lock belongs to the
// open file, and O_CLOEXEC keeps a browser started later from inheriting it and holding the folder
// after the server has ended.
std::string lockJournal(const JournalPlace& place) {
    if (!makeFolder(place.folder)) return errorText("cannot make the journal's folder", place.folder);
    std::string path = place.folder + "/class-game.lock";
    // Kept open until the process ends, which lets the lock go however it ends.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return errorText("cannot write", path);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return "another lumora-class is playing a game kept in " + quotedPath(place.folder) +
               "; end that one first, or give this one another folder with XDG_STATE_HOME";
    }
    return "";
}

JournalPlace journalPlace() {
    JournalPlace place;
    const char* state = std::getenv("XDG_STATE_HOME");
    const char* home = std::getenv("HOME");
    // A relative XDG_STATE_HOME is ignored, as the XDG standard asks.
    if (state && state[0] == '/') place.folder = std::string(state) + "/lumora";
    else place.folder = std::string(home && home[0] ? home : ".") + "/.local/state/lumora";
    place.journal = place.folder + "/class-game.jsonl";
    place.quiz = place.folder + "/class-game.lum";
    return place;
}

std::string startJournal(const JournalPlace& place, const nlohmann::json& header, const std::vector<uint8_t>& quiz) {
    if (!makeFolder(place.folder)) return errorText("cannot make the journal's folder", place.folder);
    std::string why = writeFileWhole(place.quiz, std::string(quiz.begin(), quiz.end()));
    if (why.empty()) why = writeFileWhole(place.journal, header.dump() + "\n");
    if (!why.empty()) return why;
    syncFolder(place.folder);
    std::vector<nlohmann::json> entries;
    // The renames put new files in place, so a descriptor from an earlier game would still write
    // to the old one; reopening replaces it.
    return reopenJournal(place, entries);
}

std::string reopenJournal(const JournalPlace& place, std::vector<nlohmann::json>& entries) {
    std::ifstream in(place.journal, std::ios::binary);
    if (!in) return errorText("no game to resume: cannot read", place.journal);
    std::string line;
    entries.clear();
    // A line cut short by a crash was never acknowledged: it and anything after it are dropped.
    std::streamoff whole = 0;
    while (std::getline(in, line)) {
        if (in.eof()) break; // no newline: written only in part
        nlohmann::json entry = nlohmann::json::parse(line, nullptr, false);
        if (entry.is_discarded() || !entry.is_object()) break;
        entries.push_back(std::move(entry));
        // Counts the newline that getline removed. After {"a":1} and its newline this is 8, and a
        // torn {"b" behind it is cut off by truncating to 8 bytes.
        whole += static_cast<std::streamoff>(line.size()) + 1;
    }
    if (journalFd >= 0) ::close(journalFd);
    journalFd = ::open(place.journal.c_str(), O_WRONLY | O_CLOEXEC);
    if (journalFd < 0) return errorText("cannot write the journal", place.journal);
    // Opened without O_APPEND, the descriptor starts at 0; without the seek the next entry would
    // overwrite the first line.
    if (::ftruncate(journalFd, whole) != 0 || ::lseek(journalFd, 0, SEEK_END) < 0)
        return errorText("cannot write the journal", place.journal);
    return "";
}

void journalAppend(const nlohmann::json& entry) { buffered += entry.dump() + "\n"; }

bool journalPending() { return !buffered.empty(); }

std::string journalFlush() {
    if (buffered.empty()) return "";
    bool written = writeAll(journalFd, buffered.data(), buffered.size()) && ::fdatasync(journalFd) == 0;
    // Emptied after a failure too, so the next flush does not write these entries again.
    buffered.clear();
    if (!written) return std::string("cannot write the game's journal: ") + std::strerror(errno);
    return "";
}
