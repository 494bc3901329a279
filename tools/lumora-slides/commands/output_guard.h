// What a command may write over: never a file it reads (told by device and
// inode, through links, not by name), a folder or a device; an existing file
// only when it is of the kind the command writes there and not read-only,
// unless the user says --force.
#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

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
    bool (*isKind)(const std::string& path) = nullptr;
    std::string elsewhere; // what to do instead: "name another file after -o"
};

// "" when `path` may be written, else the refusal, e.g. "cannot write the
// quiz to "notes.txt": it is not a slide file; name another file after -o,
// or use --force to replace it".
std::string outputProblem(const std::string& path, const OutputRule& rule, const InputFiles& inputs, bool force);

bool isSlideFile(const std::string& path);
bool isInfoFile(const std::string& path); // exactly the size of an info file
bool isPngPicture(const std::string& path); // starts with the PNG signature
