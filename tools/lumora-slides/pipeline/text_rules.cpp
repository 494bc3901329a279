#include "pipeline/text_rules.h"

#include <cstdio>
#include <vector>

#include "data/code_page.h"
#include "data/quiz_format.h"
#include "pipeline/ascii_spelling.h"

bool isPrintable(uint8_t byte) { return byte >= 32 && byte != 127; }

namespace {

std::string byteProblem(uint8_t byte, size_t position) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", byte);
    return "byte " + std::string(hex) + " at position " + std::to_string(position) + " is not a printable character";
}

// "\"a\"", "\"a\" and \"b\"", "\"a\", \"b\" and \"c\"".
std::string quotedList(const std::vector<std::string>& items) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i)
        out += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + ("\"" + items[i] + "\"");
    return out;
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

// Characters the code page lacks that look like one of its letters: the
// cedilla forms of Romanian's comma letters.
std::string lookAlike(char32_t character) {
    switch (character) {
    case U'Ţ': return utf8(U'Ț');
    case U'ţ': return utf8(U'ț');
    default: return asciiSpelling(character);
    }
}

// Characters the code page has no byte for, and the text with each of them
// spelt in the nearest letters it has, or left out. Any other unprintable
// byte is named on its own.
std::string characterProblem(const std::string& text) {
    std::vector<std::string> foreign;
    std::string spelt;
    for (size_t i = 0; i < text.size();) {
        uint8_t byte = static_cast<uint8_t>(text[i]);
        char32_t character = 0;
        size_t length = 1;
        if (!decodeCharacter(text, i, character, length) || (character < 128 && !isPrintable(byte)))
            return byteProblem(byte, i + 1);
        std::string piece = text.substr(i, length);
        if (codePageCode(character) < 0) {
            bool seen = false;
            for (const std::string& f : foreign) seen = seen || f == piece;
            if (!seen) foreign.push_back(piece);
            piece = lookAlike(character);
        }
        spelt += piece;
        i += length;
    }
    if (foreign.empty()) return "";
    spelt = boardSpacing(spelt);
    return quotedList(foreign) + (foreign.size() == 1 ? " is not a letter" : " are not letters") +
           " Lumora can show (emoji and other scripts are not in its fonts)" +
           (spelt.empty() ? "" : "; write \"" + spelt + "\"");
}

} // namespace

std::string textProblem(const std::string& text, size_t maxBytes) {
    std::string problem = characterProblem(text);
    if (!problem.empty()) return problem;
    size_t bytes = codePageText(text).size();
    if (bytes > maxBytes) return std::to_string(bytes) + " bytes long, at most " + std::to_string(maxBytes) + " fit";
    return "";
}

std::string nameSpacingProblem(const std::string& name) {
    if (!name.empty() && name.back() == ' ') return "ends with a space";
    if (!name.empty() && name.front() == ' ') return "begins with a space";
    if (name.find("  ") != std::string::npos) return "has two spaces in a row";
    return "";
}

bool sameOnTheBoard(const std::string& a, const std::string& b) {
    return sameNameIgnoringCase(codePageText(boardSpacing(a)), codePageText(boardSpacing(b)));
}
