/*
 * Replaces stdout and stderr with stdio streams whose bytes pass through `shownText` before they
 * reach the same descriptors. stdio hands its buffer to `writeShown`, which filters it and sends
 * it on with `writeAll`; `closeShown` sends what was still held back.
 */
#include "commands/shown_output.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include <unistd.h>

#include "shared/shown_text.h"

namespace {

// A stream's bytes go out shown, a sequence cut by the buffer kept for the
// next write.
struct ShownStream {
    int fd;
    std::string carry;
};

bool writeAll(int fd, const std::string& bytes) {
    for (size_t at = 0; at < bytes.size();) {
        ssize_t done = ::write(fd, bytes.data() + at, bytes.size() - at);
        if (done < 0 && errno == EINTR) continue;
        // A result of 0 counts as failure too, or the loop could spin without advancing.
        if (done <= 0) return false;
        at += static_cast<size_t>(done);
    }
    return true;
}

ssize_t writeShown(void* cookie, const char* data, size_t size) {
    auto& stream = *static_cast<ShownStream*>(cookie);
    std::string text = stream.carry + std::string(data, size);
    size_t unfinished = unfinishedSequence(text);
    stream.carry = text.substr(text.size() - unfinished);
    text.resize(text.size() - unfinished);
    // Reports the full `size` although bytes may wait in `carry`: they have been taken over, and a
    // smaller count would tell stdio they were not.
    return writeAll(stream.fd, shownText(text)) ? static_cast<ssize_t>(size) : -1;
}

int closeShown(void* cookie) {
    auto& stream = *static_cast<ShownStream*>(cookie);
    bool written = writeAll(stream.fd, shownText(stream.carry));
    stream.carry.clear();
    return written ? 0 : EOF;
}

FILE* shownStream(int fd, ShownStream& stream) {
    stream.fd = fd;
    FILE* file = ::fopencookie(&stream, "w", {nullptr, writeShown, nullptr, closeShown});
    if (file) std::setvbuf(file, nullptr, _IOLBF, BUFSIZ);
    return file;
}

// Each FILE keeps a pointer to its stream as the cookie, so these must live as long as the FILE
// does.
ShownStream shownOut, shownError;

} // namespace

void showOutputAsText() {
    std::fflush(stdout);
    std::fflush(stderr);
    if (FILE* out = shownStream(STDOUT_FILENO, shownOut)) stdout = out;
    if (FILE* error = shownStream(STDERR_FILENO, shownError)) stderr = error;
}
