// Files read into memory, never more than a ceiling, and files replaced
// whole: written beside their place under a temporary name, then renamed
// over it, so a failed run leaves the old file as it was. Temporary files
// are removed when the tool is interrupted (SIGINT, SIGTERM, SIGHUP).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Reads at most `maxBytes` of the file into `bytes` and gives its whole size;
// false when it cannot be read. From something that is not a regular file
// (a pipe, a device) at most `maxBytes` + 1 bytes are read, and `size` is
// what was read.
bool readFileStart(const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes, uintmax_t& size);
bool fileExists(const std::string& path);

// Reads the whole file, refusing one larger than `limit` before reading it.
// On failure `error` says why, without the path, naming the file by `what`:
// "no such manifest", "it is a folder, not a manifest", "the manifest is
// larger than 1 MiB (35 MiB)", or the system's reason.
bool readWholeFile(const std::string& path, size_t limit, std::vector<uint8_t>& bytes, std::string& error,
                   const std::string& what = "file");

// "1 MiB", "256 KiB", "3360 bytes": a size as messages give it.
std::string sizeText(uintmax_t bytes);

// `path` in double quotes, as every message names a file.
std::string inQuotes(const std::string& path);

// Where a file named `path` is written: through any symbolic links, to the
// file they lead to (which may not exist yet), so the link stays.
std::string writtenPath(const std::string& path);

// A file written in full under a temporary name, not yet in its place.
struct PendingFile {
    std::string path;      // as named: messages use it
    std::string target;    // where it goes: `path` through its links
    std::string temporary; // beside the target
    std::string backup;    // while placing: the old file, to put back
};

// Writes `bytes` beside the file's place, with the old file's permissions
// (or a new file's). On failure `error` reads "cannot write "PATH": reason"
// and nothing is left.
bool writePending(const std::string& path, const std::vector<uint8_t>& bytes, PendingFile& pending,
                  std::string& error);
// Only makes the temporary file, empty, for a writer that takes a path;
// `finishPending` then gives it its permissions and flushes it to disk.
bool reservePending(const std::string& path, PendingFile& pending, std::string& error);
bool finishPending(PendingFile& pending, std::string& error);

// Moves every file into its place, in order. When one cannot be placed, the
// ones placed before it are put back as they were and all temporary files
// are removed; the interrupt signals wait until the files are placed.
bool commitPending(std::vector<PendingFile*> files, std::string& error);
bool commitPending(PendingFile& pending, std::string& error);
void discardPending(PendingFile& pending);
