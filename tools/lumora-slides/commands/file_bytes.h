// Files read into memory, never more than a ceiling, and only from regular
// files; and files replaced whole: written beside their place under a
// temporary name, then renamed over it, so a failed run leaves the old file
// as it was. Temporary files are removed when a signal ends the tool.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shared/shown_text.h"

// Reads at most `maxBytes` of the file into `bytes` and gives its whole size;
// false when it cannot be read or is not a regular file (a FIFO, a device).
bool readFileStart(const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes, uintmax_t& size);
bool fileExists(const std::string& path);
// Why a file cannot be read, naming it by `what`: "no such file", "it is a
// FIFO, not a file", "it is a device, not a manifest", "cannot read the
// file: Permission denied".
std::string unreadableReason(const std::string& path, const std::string& what = "file");

// Opens the file to be read whole, refusing what readWholeFile refuses:
// the descriptor and its size, or -1 with `error` set.
int openWholeFile(const std::string& path, size_t limit, uintmax_t& size, std::string& error,
                  const std::string& what = "file");
// Reads the whole file, refusing one larger than `limit` before reading it.
// On failure `error` says why, without the path, as `unreadableReason` does
// or "the manifest is larger than 1 MiB (35 MiB)".
bool readWholeFile(const std::string& path, size_t limit, std::vector<uint8_t>& bytes, std::string& error,
                   const std::string& what = "file");

// "1 MiB", "256 KiB", "3360 bytes": a size as messages give it.
std::string sizeText(uintmax_t bytes);

// A folder held open: every step of a write happens in the folder that was
// checked, whatever a link or another program changes meanwhile.
struct OpenFolder {
    int fd = -1;
    explicit OpenFolder(int opened) : fd(opened) {}
    ~OpenFolder();
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;
};

// Where a file named `path` is written: a folder and a name in it that is
// not a link. Links on the way are followed once, here, and only as the
// kernel's protected_symlinks rule would (a link in a sticky folder anyone
// may write to only when its owner is the folder's or the caller).
struct OutputPlace {
    std::string path; // as named: messages use it
    std::shared_ptr<OpenFolder> folder;
    std::string name;
    bool exists = false; // something is there now (not a link)
};

// False with `reason` ("Permission denied", "it is a link another user made
// in a shared folder") when the place cannot be known for sure.
bool findOutputPlace(const std::string& path, OutputPlace& place, std::string& reason);

// A file written in full under a temporary name beside its place.
struct PendingFile {
    OutputPlace place;
    std::string temporary; // in the place's folder
    std::string backup;    // while placing: the old file, to put back
};

// Writes `bytes` beside the place, with the old file's permissions (or a
// new file's) and flushed to disk. On failure `error` reads "cannot write
// "PATH": reason" and nothing is left.
bool writePending(const OutputPlace& place, const std::vector<uint8_t>& bytes, PendingFile& pending,
                  std::string& error);

// Moves every file into its place, in order. When one cannot be placed, the
// ones placed before it are put back as they were and all temporary files
// are removed; the signals that end the tool wait until the files are
// placed. Files placed together in one folder leave a record beside the
// first, so that a run killed between two renames is put right by the next
// (`repairInterrupted`).
bool commitPending(std::vector<PendingFile*> files, std::string& error);
// One file written and placed so: the whole of a command's output when it
// writes a single file.
bool writeInPlace(const OutputPlace& place, const std::vector<uint8_t>& bytes, std::string& error);
void discardPending(PendingFile& pending);
// Removes every temporary file there is now, as a signal does; safe in a
// signal handler or with no memory left.
void removeTemporaries();

// When a run was killed while it replaced files with `place` first among
// them, puts the new files into their places (or leaves the old ones, where
// none had moved yet) and removes what it left; "" when there was nothing
// to do, else what was done, e.g. "an earlier run was stopped while it
// replaced "QUIZ.LUM" and "QUIZ.LUM.INF": the new pair is now in place".
std::string repairInterrupted(const OutputPlace& place);
