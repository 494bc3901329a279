#include "commands/output_guard.h"

#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include "data/quiz_format.h"
#include "commands/file_bytes.h"

void InputFiles::add(const std::string& path, const std::string& what) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) files.push_back({info.st_dev, info.st_ino, what});
}

std::string outputProblem(const std::string& path, const OutputRule& rule, const InputFiles& inputs, bool force) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return ""; // a new file (or a link to one)
    std::string refusal = "cannot write " + rule.role + " to " + inQuotes(path) + ": ";
    for (const InputFiles::File& input : inputs.files)
        if (input.device == info.st_dev && input.inode == info.st_ino)
            return refusal + "it is " + input.what + "; " + rule.elsewhere;
    if (S_ISDIR(info.st_mode)) return refusal + "it is a folder; " + rule.elsewhere;
    if (!S_ISREG(info.st_mode)) return refusal + "it is not a regular file; " + rule.elsewhere;
    if (force) return "";
    std::string orForce = "; " + rule.elsewhere + ", or use --force to replace it";
    if (rule.kind.empty()) return refusal + "the file exists" + orForce;
    if (!rule.isKind(path)) return refusal + "it is not " + rule.kind + orForce;
    if ((info.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0) return refusal + "it is read-only" + orForce;
    return "";
}

bool isSlideFile(const std::string& path) {
    std::vector<uint8_t> start;
    uintmax_t size = 0;
    return readFileStart(path, MagicBytes, start, size) && start.size() == MagicBytes &&
           std::memcmp(start.data(), SlideMagic, MagicBytes) == 0;
}

bool isInfoFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && static_cast<uintmax_t>(info.st_size) == InfoSetBytes;
}

bool isPngPicture(const std::string& path) {
    static const uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> start;
    uintmax_t size = 0;
    return readFileStart(path, sizeof Signature, start, size) && start.size() == sizeof Signature &&
           std::memcmp(start.data(), Signature, sizeof Signature) == 0;
}
