/*
 * Turns text into a form with visible escapes and can put that filter behind stdout and stderr.
 * `sequenceAt` is the shared judge of UTF-8: `shownText` uses it to choose between copying and
 * escaping, `writeShown` to find a character split between two writes. Such a piece waits in the
 * stream's `carry` and is put in front of the next data.
 */
#include "commands/shown_text.h"

#include <cerrno>
#include <cstdio>

#include <unistd.h>

namespace {

void escape(std::string& out, unsigned char byte) {
    static const char Digits[] = "0123456789abcdef";
    out += "\\x";
    out += Digits[byte >> 4];
    out += Digits[byte & 15];
}

// The length of the UTF-8 sequence at `at` (0 when there is none), and
// whether it stops short at the end of `text`.
size_t sequenceAt(std::string_view text, size_t at, bool& cut) {
    unsigned char lead = static_cast<unsigned char>(text[at]);
    // The bytes 0xC0, 0xC1 and those from 0xF5 up cannot begin a UTF-8 character, so they get
    // length 0, as do stray continuation bytes.
    size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    cut = false;
    for (size_t i = 1; i < length; ++i) {
        if (at + i >= text.size()) return cut = true, length;
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 0;
    }
    return length;
}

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
        if (done <= 0) return false;
        at += static_cast<size_t>(done);
    }
    return true;
}

ssize_t writeShown(void* cookie, const char* data, size_t size) {
    auto& stream = *static_cast<ShownStream*>(cookie);
    std::string text = stream.carry + std::string(data, size);
    stream.carry.clear();
    // A sequence has at most 4 bytes, so an unfinished one has at most 3 and must begin in this
    // tail. For "a" E2 82, the E2 at index 1 wants 3 bytes and finds 2: "a" goes out, E2 82 is
    // kept, and a following AC completes the character.
    size_t tail = text.size() >= 3 ? text.size() - 3 : 0;
    for (size_t at = tail; at < text.size(); ++at) {
        bool cut = false;
        if (sequenceAt(text, at, cut) && cut) {
            stream.carry = text.substr(at);
            text.resize(at);
            break;
        }
    }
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
    // Line buffering holds for stderr too, so a message without a line break waits for a flush or
    // a full buffer.
    if (file) std::setvbuf(file, nullptr, _IOLBF, BUFSIZ);
    return file;
}

ShownStream shownOut, shownError;

} // namespace

std::string shownText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        unsigned char byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x80) {
            // The line break passes, but tab and carriage return are escaped; byte 0x1B comes out
            // as the four characters \x1b.
            if ((byte < 0x20 && byte != '\n') || byte == 0x7F) escape(out, byte);
            else out += static_cast<char>(byte);
            ++at;
            continue;
        }
        bool cut = false;
        size_t length = sequenceAt(text, at, cut);
        bool c1 = length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0;
        if (length == 0 || cut || c1) {
            size_t bad = c1 ? 2 : 1;
            for (size_t i = 0; i < bad; ++i) escape(out, static_cast<unsigned char>(text[at + i]));
            at += bad;
            continue;
        }
        out.append(text.substr(at, length));
        at += length;
    }
    return out;
}

void showOutputAsText() {
    // Text already buffered in the old streams must go out first, or it could appear after text
    // printed later through the new ones.
    std::fflush(stdout);
    std::fflush(stderr);
    if (FILE* out = shownStream(STDOUT_FILENO, shownOut)) stdout = out;
    if (FILE* error = shownStream(STDERR_FILENO, shownError)) stderr = error;
}
