#include "pipeline/text_rules.h"

#include <cstdio>
#include <vector>

#include "pipeline/ascii_spelling.h"
#include "data/quiz_format.h"

bool isPrintable(uint8_t byte) { return byte >= 32 && byte <= 126; }

namespace {

std::string byteProblem(uint8_t byte, size_t position) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", byte);
    return "byte " + std::string(hex) + " at position " + std::to_string(position) +
           " is not printable ASCII (32 to 126)";
}

// "\"a\"", "\"a\" and \"b\"", "\"a\", \"b\" and \"c\"".
std::string quotedList(const std::vector<std::string>& items) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i)
        out += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + ("\"" + items[i] + "\"");
    return out;
}

// Well-formed UTF-8 outside ASCII: the characters, and the text as ASCII
// would spell it. Any other unprintable byte is named on its own.
std::string characterProblem(const std::string& text) {
    std::vector<std::string> foreign;
    std::string spelt;
    bool spellable = true;
    for (size_t i = 0; i < text.size();) {
        uint8_t byte = static_cast<uint8_t>(text[i]);
        uint32_t codePoint = 0;
        size_t length = 1;
        if (isPrintable(byte)) {
            spelt += text[i++];
            continue;
        }
        if (!decodeUtf8(text, i, codePoint, length)) return byteProblem(byte, i + 1);
        std::string character = text.substr(i, length), ascii = asciiSpelling(codePoint);
        bool seen = false;
        for (const std::string& f : foreign) seen = seen || f == character;
        if (!seen) foreign.push_back(character);
        spellable = spellable && !ascii.empty();
        spelt += ascii;
        i += length;
    }
    if (foreign.empty()) return "";
    std::string problem = quotedList(foreign) + (foreign.size() == 1 ? " is" : " are") + " not in the font";
    return problem + (spellable ? "; write \"" + spelt + "\"" : " (printable ASCII only)");
}

// Single spaces, none at either end.
std::string boardSpacing(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += c;
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

} // namespace

std::string textProblem(const std::string& text, size_t maxBytes) {
    std::string problem = characterProblem(text);
    if (!problem.empty()) return problem;
    if (text.size() > maxBytes)
        return std::to_string(text.size()) + " bytes long, at most " + std::to_string(maxBytes) + " fit";
    return "";
}

std::string nameSpacingProblem(const std::string& name) {
    if (!name.empty() && name.back() == ' ') return "ends with a space";
    if (!name.empty() && name.front() == ' ') return "begins with a space";
    if (name.find("  ") != std::string::npos) return "has two spaces in a row";
    return "";
}

bool sameOnTheBoard(const std::string& a, const std::string& b) {
    return sameNameIgnoringCase(boardSpacing(a), boardSpacing(b));
}
