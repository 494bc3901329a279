/*
 * Builds the info file's name and compares names byte by byte after folding case, so "Oak" matches
 * "OAK" but not "Oaks".
 */
#include "data/quiz_format.h"

namespace {

uint8_t foldCase(uint8_t c) { return (c >= 'A' && c <= 'Z') ? static_cast<uint8_t>(c + ('a' - 'A')) : c; }

} // namespace

std::string infoFileName(std::string_view slideFileName) { return std::string(slideFileName) + ".INF"; }

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (foldCase(static_cast<uint8_t>(a[i])) != foldCase(static_cast<uint8_t>(b[i]))) return false;
    return true;
}
