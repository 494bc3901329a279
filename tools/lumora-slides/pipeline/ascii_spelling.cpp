/*
 * Turns characters outside ASCII into short ASCII text by table lookup. A whole text is decoded
 * one UTF-8 character at a time: ASCII passes through, and the rest go to the single-character
 * lookup, whose empty answer becomes a space. The tables are constant, so a result depends on the
 * argument alone.
 */
#include "pipeline/ascii_spelling.h"

#include "data/code_page.h"

namespace {

// U+00C0 to U+00FF and U+0100 to U+017F, one letter each; '*' marks the few
// that take two (below).
constexpr char Latin1Letters[] = "AAAAAA*CEEEEIIII"
                                 "DNOOOOOxOUUUUY**"
                                 "aaaaaa*ceeeeiiii"
                                 "dnooooo/ouuuuy*y";
// Indexed by the code point less 0x100, so each letter must keep its place: U+0141 is at 0x41, the
// second letter of the fifth row, "L".
constexpr char LatinExtendedA[] = "AaAaAaCcCcCcCcDd"
                                  "DdEeEeEeEeEeGgGg"
                                  "GgGgHhHhIiIiIiIi"
                                  "Ii**JjKkkLlLlLlL"
                                  "lLlNnNnNn*NnOoOo"
                                  "Oo**RrRrRrSsSsSs"
                                  "SsTtTtTtUuUuUuUu"
                                  "UuUuWwYyYZzZzZzs";

struct Spelling {
    uint32_t codePoint;
    const char* ascii;
};

// Must hold a spelling for every place marked '*' in the two tables above, or that character would
// have none.
constexpr Spelling Others[] = {
    {0x00A0, " "},   {0x00A1, "!"},   {0x00A2, "c"},   {0x00A5, "Y"},   {0x00A6, "|"},   {0x00A7, "S"},
    {0x00A9, "(c)"}, {0x00AA, "a"},   {0x00AB, "\""},  {0x00AD, "-"},   {0x00AE, "(R)"}, {0x00B1, "+-"},
    {0x00B2, "2"},   {0x00B3, "3"},   {0x00B4, "'"},   {0x00B5, "u"},   {0x00B7, "."},   {0x00B9, "1"},
    {0x00BA, "o"},   {0x00BB, "\""},  {0x00BC, "1/4"}, {0x00BD, "1/2"}, {0x00BE, "3/4"}, {0x00BF, "?"},
    {0x00C6, "AE"},  {0x00DE, "TH"},  {0x00DF, "ss"},  {0x00E6, "ae"},  {0x00FE, "th"},  {0x0132, "IJ"},
    {0x0133, "ij"},  {0x0149, "'n"},  {0x0152, "OE"},  {0x0153, "oe"},  {0x0218, "S"},   {0x0219, "s"},
    {0x021A, "T"},   {0x021B, "t"},   {0x20AC, "EUR"},  {0x2002, " "},   {0x2003, " "},
    {0x2009, " "},   {0x2010, "-"},   {0x2011, "-"},   {0x2012, "-"},   {0x2013, "-"},   {0x2014, "-"},
    {0x2015, "-"},   {0x2018, "'"},   {0x2019, "'"},   {0x201A, "'"},   {0x201B, "'"},   {0x201C, "\""},
    {0x201D, "\""},  {0x201E, "\""},  {0x2022, "*"},   {0x2026, "..."}, {0x2032, "'"},   {0x2033, "\""},
    {0x202F, " "},   {0x2212, "-"},
};

} // namespace

std::string asciiSpelling(uint32_t codePoint) {
    for (const Spelling& spelling : Others)
        if (spelling.codePoint == codePoint) return spelling.ascii;
    char letter = 0;
    if (codePoint >= 0xC0 && codePoint <= 0xFF) letter = Latin1Letters[codePoint - 0xC0];
    else if (codePoint >= 0x100 && codePoint <= 0x17F) letter = LatinExtendedA[codePoint - 0x100];
    // A '*' here is only the mark: the bullet's own "*" has already been returned from the list.
    return letter && letter != '*' ? std::string(1, letter) : "";
}

std::string plainSpelling(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        char32_t character = 0;
        size_t length = 1;
        // Bytes that do not decode become a space; `length` starts at 1 so that the loop moves on
        // even if the decoder leaves it unset.
        if (!decodeUtf8(text, i, character, length)) character = ' ';
        std::string ascii = character < 128 ? std::string(1, static_cast<char>(character)) : asciiSpelling(character);
        out += ascii.empty() ? " " : ascii;
        i += length;
    }
    return out;
}
