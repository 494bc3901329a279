// What a command may write over: never a file it reads (told by device and
// inode, through links, not by name), a folder or a device; an existing file
// only when it is of the kind the command writes there and not read-only,
// unless the user says --force. The place is found once and checked where
// it is held open, so the write goes where the check looked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <sys/types.h>

#include "commands/file_bytes.h"

// The files a command reads, each with what it is to the command.
struct InputFiles {
    struct File {
        dev_t device;
        ino_t inode;
        std::string what; // "the manifest the quiz is made from"
    };
    std::vector<File> files;
    void add(const std::string& path, const std::string& what); // a file that cannot be found is skipped
};

struct OutputRule {
    std::string role;      // "the quiz"
    std::string kind;      // "a slide file": what an existing file must be; "" for no file at all
    bool (*isKind)(const std::vector<uint8_t>& start, uintmax_t size) = nullptr; // its first bytes and its size
    std::string elsewhere; // what to do instead: "name another file after -o"
    size_t startBytes = 8; // how much of an existing file `isKind` is given
};

// Finds where `path` is written (`place`) and checks it: "" when it may be
// written, else the refusal, e.g. "cannot write the quiz to "notes.txt": it
// is not a slide file; name another file after -o, or use --force to
// replace it". A run stopped while it replaced files there is put right
// first, and said so on standard error.
std::string outputProblem(const std::string& path, OutputPlace& place, const OutputRule& rule, const InputFiles& inputs,
                          bool force);
// Checks a place found before again, as it is now.
std::string outputProblem(const OutputPlace& place, const OutputRule& rule, const InputFiles& inputs, bool force);

bool isSlideFile(const std::vector<uint8_t>& start, uintmax_t size);
bool isInfoFile(const std::vector<uint8_t>& start, uintmax_t size); // exactly the size of an info file
bool isPngPicture(const std::vector<uint8_t>& start, uintmax_t size); // starts with the PNG signature
