/*
 * Copies printable ASCII, line breaks and complete multi-byte sequences, and writes other bytes as
 * \x and two hex digits. sequenceAt judges a sequence for both shownText, which escapes one cut
 * short, and unfinishedSequence, which measures it. quotedPath puts in its own backslashes and
 * \x0a first, because shownText lets a line break through.
 */
#include "shared/shown_text.h"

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
    size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    cut = false;
    for (size_t i = 1; i < length; ++i) {
        if (at + i >= text.size()) return cut = true, length;
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 0;
    }
    return length;
}

} // namespace

std::string shownText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        unsigned char byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x80) {
            if ((byte < 0x20 && byte != '\n') || byte == 0x7F) escape(out, byte);
            else out += static_cast<char>(byte);
            ++at;
            continue;
        }
        bool cut = false;
        size_t length = sequenceAt(text, at, cut);
        bool c1 = length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0;
        if (length == 0 || cut || c1) {
            // A C1 control is a whole two-byte sequence, so both bytes go: C2 9B gives \xc2\x9b.
            // Otherwise one byte goes and the next is tried as a new start.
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

std::string quotedPath(std::string_view path) {
    std::string marked;
    marked.reserve(path.size());
    for (char c : path) {
        if (c == '"' || c == '\\') marked += '\\';
        // A line break in a name would split the message in two.
        if (c == '\n') marked += "\\x0a";
        else marked += c;
    }
    return "\"" + shownText(marked) + "\"";
}

size_t unfinishedSequence(std::string_view text) {
    // The longest sequence has four bytes, so a cut one starts within the last three. For "a" E2
    // 82 the scan passes the a and returns 2 at E2.
    for (size_t at = text.size() >= 3 ? text.size() - 3 : 0; at < text.size(); ++at) {
        bool cut = false;
        if (sequenceAt(text, at, cut) && cut) return text.size() - at;
    }
    return 0;
}
