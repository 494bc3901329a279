/*
 * Recognises a manifest that is not UTF-8 and words the advice for its user. The bytes are tested
 * for UTF-16 first, then decoded as UTF-8 up to the first failure, and the rest from there decides
 * whether Windows-1252 is a plausible explanation. `encodingMistake` returns false and leaves
 * `mistake` alone when the whole text decodes.
 */
#include "commands/text_encoding.h"

#include <algorithm>
#include <cstdio>

#include "data/code_page.h"

namespace {

// Windows-1252's characters for the bytes 0x80 to 0x9F (0: none); above
// them it is Latin-1, the byte's own code point.
constexpr uint16_t Windows1252[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

uint32_t windows1252(uint8_t byte) { return byte < 0x80 ? byte : byte < 0xA0 ? Windows1252[byte - 0x80] : byte; }

std::string hexByte(uint8_t byte) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", byte);
    return hex;
}

// UTF-16 without its mark: the zero high bytes of ASCII characters fall on
// every second byte.
const char* utf16Without(const std::vector<uint8_t>& bytes) {
    size_t pairs = std::min<size_t>(bytes.size(), 4096) / 2, zeroFirst = 0, zeroSecond = 0;
    for (size_t i = 0; i < pairs; ++i) zeroFirst += bytes[2 * i] == 0, zeroSecond += bytes[2 * i + 1] == 0;
    if (pairs == 0) return nullptr;
    // At least 40% of the second bytes must be zero and under 5% of the first. Of 100 pairs, 40
    // and 4 pass (200 >= 200, 80 < 100), while 40 and 5 do not.
    if (zeroSecond * 5 >= pairs * 2 && zeroFirst * 20 < pairs) return "little-endian";
    if (zeroFirst * 5 >= pairs * 2 && zeroSecond * 20 < pairs) return "big-endian";
    return nullptr;
}

// "little-endian" or "big-endian" when the bytes seem to be UTF-16.
const char* utf16Order(const std::vector<uint8_t>& bytes) {
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) return "little-endian";
    if (bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) return "big-endian";
    return utf16Without(bytes);
}

} // namespace

bool looksLikeUtf16(const std::vector<uint8_t>& bytes) { return utf16Order(bytes) != nullptr; }

bool encodingMistake(const std::vector<uint8_t>& bytes, EncodingMistake& mistake) {
    // This must precede the UTF-8 scan: ASCII text in UTF-16 without a mark has only bytes below
    // 0x80, which would not stand out there.
    const char* order = utf16Order(bytes);
    if (order) {
        mistake = {0, std::string("the manifest is UTF-16 (") + order +
                          "), as Notepad saves \"Unicode\": save it as UTF-8 (in Notepad: Save as, Encoding UTF-8)"};
        return true;
    }
    std::string text(bytes.begin(), bytes.end());
    size_t bad = 0, lineStart = 0;
    int line = 1;
    for (bool found = false; bad < text.size() && !found;) {
        char32_t character = 0;
        size_t length = 1;
        uint8_t byte = static_cast<uint8_t>(text[bad]);
        if (decodeUtf8(text, bad, character, length)) {
            if (byte == '\n') ++line, lineStart = bad + 1;
            bad += length;
        } else {
            found = true;
        }
    }
    if (bad == text.size()) return false;
    bool windows = true;
    // One byte without a character in the table is enough to rule Windows-1252 out for the whole
    // text.
    for (size_t i = bad; i < text.size() && windows; ++i) windows = windows1252(static_cast<uint8_t>(text[i])) != 0;
    uint8_t byte = static_cast<uint8_t>(text[bad]);
    // The position counts bytes from 1 within the line. For "caf" followed by 0xE9 on the first
    // line, `bad` is 3 and `lineStart` 0, so it says position 4, and the message below shows the
    // byte as "é".
    std::string where = "byte " + hexByte(byte) + " at position " + std::to_string(bad - lineStart + 1);
    if (!windows) {
        mistake = {line, where + " is not UTF-8, nor a character of Windows-1252: save the manifest as UTF-8"};
        return true;
    }
    mistake = {line, "the manifest is not UTF-8 but seems to be Windows-1252 (or Latin-1), where " + where + " is \"" +
                         utf8(windows1252(byte)) + "\": save it as UTF-8"};
    return true;
}
