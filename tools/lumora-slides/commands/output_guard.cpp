/*
 * Decides whether a command may write its result to a place: an empty string means yes, other text
 * is the refusal to print. The overload that takes a path finds the place, lets an interrupted run
 * be repaired, then hands over to the overload that takes a place. That one examines the file by
 * name relative to the folder descriptor held in the place, from the strictest refusals to those
 * that --force lifts. The functions at the end fit the `isKind` pointer of a rule.
 */
#include "commands/output_guard.h"
#include "commands/tool_messages.h"

#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/quiz_format.h"
#include "shared/shown_text.h"

namespace {

// The first bytes of the file in the place, read without following a link
// or waiting on a FIFO.
bool startOf(const OutputPlace& place, size_t bytes, std::vector<uint8_t>& start) {
    int fd = ::openat(place.folder->fd, place.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    start.assign(bytes, 0);
    size_t have = 0;
    ssize_t got = 1;
    // A read may bring fewer bytes than asked, so this goes on until the count is reached or the
    // file ends; EINTR leaves `have` as it was and tries again.
    while (have < bytes && (got = ::read(fd, start.data() + have, bytes - have)) != 0)
        if (got > 0) have += static_cast<size_t>(got);
        else if (errno != EINTR) break;
    ::close(fd);
    // A file shorter than `bytes` gives a shorter vector, so a kind check must test the size
    // before it compares.
    start.resize(have);
    return got >= 0;
}

} // namespace

void InputFiles::add(const std::string& path, const std::string& what) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) files.push_back({info.st_dev, info.st_ino, what});
}

std::string outputProblem(const std::string& path, OutputPlace& place, const OutputRule& rule, const InputFiles& inputs,
                          bool force) {
    std::string reason;
    if (!findOutputPlace(path, place, reason))
        return "cannot write " + rule.role + " to " + quotedPath(path) + ": " + reason + "; " + rule.elsewhere;
    std::string repaired = repairInterrupted(place);
    if (!repaired.empty()) {
        tellError(repaired);
        findOutputPlace(path, place, reason); // what is there may have changed
    }
    return outputProblem(place, rule, inputs, force);
}

std::string outputProblem(const OutputPlace& place, const OutputRule& rule, const InputFiles& inputs, bool force) {
    std::string refusal = "cannot write " + rule.role + " to " + quotedPath(place.path) + ": ";
    struct stat info {};
    // Nothing under that name means nothing to replace, so ENOENT allows the write; other errors
    // refuse it.
    if (::fstatat(place.folder->fd, place.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? "" : refusal + std::strerror(errno) + "; " + rule.elsewhere;
    if (S_ISLNK(info.st_mode)) return refusal + "it became a link meanwhile; " + rule.elsewhere;
    // This comes before the test of `force`, so --force cannot replace a listed input. A hard link
    // under another name matches too.
    for (const InputFiles::File& input : inputs.files)
        if (input.device == info.st_dev && input.inode == info.st_ino)
            return refusal + "it is " + input.what + "; " + rule.elsewhere;
    if (S_ISDIR(info.st_mode)) return refusal + "it is a folder; " + rule.elsewhere;
    if (!S_ISREG(info.st_mode)) return refusal + "it is not a regular file; " + rule.elsewhere;
    if (force) return "";
    std::string orForce = "; " + rule.elsewhere + ", or use --force to replace it";
    if (rule.kind.empty()) return refusal + "the file exists" + orForce;
    std::vector<uint8_t> start;
    // `isKind` is called without a null test, so a rule with a kind must set it.
    if (!startOf(place, rule.startBytes, start) || !rule.isKind(start, static_cast<uintmax_t>(info.st_size)))
        return refusal + "it is not " + rule.kind + orForce;
    // Root passes faccessat even on mode 0444, so the write bits are tested as well: 0444 & 0222
    // is 0, which refuses.
    if ((info.st_mode & 0222) == 0 || ::faccessat(place.folder->fd, place.name.c_str(), W_OK, AT_EACCESS) != 0)
        return refusal + "it is read-only" + orForce;
    return "";
}

bool isSlideFile(const std::vector<uint8_t>& start, uintmax_t) {
    return start.size() >= MagicBytes && std::memcmp(start.data(), SlideMagic, MagicBytes) == 0;
}

bool isInfoFile(const std::vector<uint8_t>&, uintmax_t size) { return size == InfoSetBytes; }

bool isPngPicture(const std::vector<uint8_t>& start, uintmax_t) {
    static const uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return start.size() >= sizeof Signature && std::memcmp(start.data(), Signature, sizeof Signature) == 0;
}
