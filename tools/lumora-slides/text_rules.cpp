/*
 * Tests texts for printable ASCII within a byte limit, and compares texts regardless of the case
 * of ASCII letters.
 */
#include "text_rules.h"

#include <cstdio>

bool isPrintable(uint8_t byte) { return byte >= 32 && byte <= 126; }

std::string textProblem(const std::string& text, size_t maxBytes) {
    if (text.size() > maxBytes)
        return std::to_string(text.size()) + " bytes long, at most " + std::to_string(maxBytes) + " fit";
    for (size_t i = 0; i < text.size(); ++i) {
        // Unsigned, or a byte such as 0xE9 would print with its sign extended where char is
        // signed.
        uint8_t byte = static_cast<uint8_t>(text[i]);
        if (!isPrintable(byte)) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", byte);
            return "byte " + std::string(hex) + " at position " + std::to_string(i + 1) +
                   " is not printable ASCII (32 to 126)";
        }
    }
    return "";
}

// Shifts a to z alone, whatever the locale: 'a' (97) becomes 'A' (65).
static char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

bool sameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i])) return false;
    return true;
}
