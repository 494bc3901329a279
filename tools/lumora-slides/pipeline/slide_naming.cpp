/*
 * Orders file names and turns them into slide names. inNameOrder walks two names together, taking
 * runs of digits as numbers and other characters without case. nameFromFileName strips the folder
 * and extension, then leaves the spelling and spacing to nameFrom.
 */
#include "pipeline/slide_naming.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "data/code_page.h"
#include "pipeline/ascii_spelling.h"

bool inNameOrder(const std::string& a, const std::string& b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (std::isdigit(static_cast<unsigned char>(a[i])) && std::isdigit(static_cast<unsigned char>(b[j]))) {
            size_t ei = i, ej = j;
            while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei]))) ++ei;
            while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej]))) ++ej;
            std::string x = a.substr(i, ei - i), y = b.substr(j, ej - j);
            // Leading zeros go, but one digit stays: "007" becomes "7" and "000" becomes "0". The
            // longer number is then the larger, so 9 comes before 10 without a conversion that
            // could overflow.
            x.erase(0, std::min(x.find_first_not_of('0'), x.size() - 1));
            y.erase(0, std::min(y.find_first_not_of('0'), y.size() - 1));
            if (x.size() != y.size()) return x.size() < y.size();
            if (x != y) return x < y;
            i = ei, j = ej;
            continue;
        }
        int x = std::tolower(static_cast<unsigned char>(a[i])), y = std::tolower(static_cast<unsigned char>(b[j]));
        if (x != y) return x < y;
        ++i, ++j;
    }
    if (a.size() - i != b.size() - j) return a.size() - i < b.size() - j;
    // Names equal but for case or leading zeros still get a fixed order: "photo 01" comes before
    // "photo 1".
    return a < b;
}

std::string nameFrom(const std::string& stem) {
    std::string name;
    for (size_t i = 0; i < stem.size();) {
        char32_t character = 0;
        size_t length = 1, decoded = 0;
        char c = stem[i];
        std::string piece(1, c == '_' || c == '-' || c == '\t' ? ' ' : c);
        // A letter of the code page stays as it is (Müller.jpg is "Müller").
        if (decodeCharacter(stem, i, character, decoded) && decoded > 1) {
            length = decoded;
            // A character with no ASCII spelling is kept as it stands, for the text checks to
            // judge.
            std::string ascii = codePageCode(character) < 0 ? asciiSpelling(character) : "";
            piece = ascii.empty() ? stem.substr(i, length) : ascii;
        }
        // Adds a space only after a non-space, so "__pier--1_" becomes "pier 1 " here and loses
        // its last space below.
        for (char p : piece)
            if (p != ' ' || (!name.empty() && name.back() != ' ')) name += p;
        i += length;
    }
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

std::string nameFromFileName(const std::string& fileName) {
    size_t slash = fileName.find_last_of("/\\");
    std::string file = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    size_t dot = file.rfind('.');
    // A dot in front is no extension: ".kite" stays whole, while "kite.old.jpg" becomes
    // "kite.old".
    if (dot != std::string::npos && dot > 0 && file != "..") file.erase(dot);
    return nameFrom(file);
}
