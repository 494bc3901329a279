/*
 * Derives the info file's name from the slide file's, and compares names byte by byte through the
 * code page's folding once their lengths agree.
 */
#include "data/quiz_format.h"

#include "data/code_page.h"

std::string infoFileName(std::string_view slideFileName) { return std::string(slideFileName) + ".INF"; }

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (foldedLetter(static_cast<uint8_t>(a[i])) != foldedLetter(static_cast<uint8_t>(b[i]))) return false;
    return true;
}
