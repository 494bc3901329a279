#include "data/code_page.h"

#include <array>
#include <string_view>

namespace {

// Where Windows-1252 and Latin-1 have one of these characters, it has the
// same byte here, so that most quizzes made with them read right; the other
// letters fill the rest in Unicode order.
constexpr char32_t HighCharacters[128] = {
    U'€', U'Ă', U'ă', U'Ą', U'ą', U'Ć', U'ć', U'Č', // 80 to 87
    U'č', U'Ď', U'Š', U'ď', U'Œ', U'Đ', U'Ž', U'đ', // 88 to 8F
    U'Ę', U'ę', U'Ě', U'ě', U'Ğ', U'ğ', U'İ', U'ı', // 90 to 97
    U'Ĺ', U'ĺ', U'š', U'Ľ', U'œ', U'ľ', U'ž', U'Ÿ', // 98 to 9F
    U'Ł', U'¡', U'ł', U'Ń', U'ń', U'Ň', U'ň', U'Ő', // A0 to A7
    U'ő', U'Ŕ', U'ŕ', U'«', U'Ř', U'ř', U'Ś', U'ś', // A8 to AF
    U'Ş', U'ş', U'Ť', U'ť', U'Ů', U'ů', U'Ű', U'ű', // B0 to B7
    U'Ź', U'ź', U'Ż', U'»', U'ż', U'Ș', U'ș', U'¿', // B8 to BF
    U'À', U'Á', U'Â', U'Ã', U'Ä', U'Å', U'Æ', U'Ç', // C0 to C7
    U'È', U'É', U'Ê', U'Ë', U'Ì', U'Í', U'Î', U'Ï', // C8 to CF
    U'Ð', U'Ñ', U'Ò', U'Ó', U'Ô', U'Õ', U'Ö', U'Ț', // D0 to D7
    U'Ø', U'Ù', U'Ú', U'Û', U'Ü', U'Ý', U'Þ', U'ß', // D8 to DF
    U'à', U'á', U'â', U'ã', U'ä', U'å', U'æ', U'ç', // E0 to E7
    U'è', U'é', U'ê', U'ë', U'ì', U'í', U'î', U'ï', // E8 to EF
    U'ð', U'ñ', U'ò', U'ó', U'ô', U'õ', U'ö', U'ț', // F0 to F7
    U'ø', U'ù', U'ú', U'û', U'ü', U'ý', U'þ', U'ÿ', // F8 to FF
};

// Capital and small letter of each case pair.
constexpr std::u32string_view CasePairs =
    U"ĂăĄąĆćČčĎďŠšŒœĐđŽžĘęĚěĞğĹĺĽľŸÿŁłŃńŇňŐőŔŕŘřŚśŞşŤťŮůŰűŹźŻżȘș"
    U"ÀàÁáÂâÃãÄäÅåÆæÇçÈèÉéÊêËëÌìÍíÎîÏïÐðÑñÒòÓóÔôÕõÖöȚțØøÙùÚúÛûÜüÝýÞþ";

// Letters written as a plain letter and a combining mark (as macOS names
// files): each mark, the letters it goes on, and the letters they make.
struct Composition {
    char32_t mark;
    std::string_view bases;
    std::u32string_view letters;
};
constexpr Composition Compositions[] = {
    {0x0300, "AEIOUaeiou", U"ÀÈÌÒÙàèìòù"}, // combining grave accent
    {0x0301, "CcLlNnRrSsZzAEIOUYaeiouy", U"ĆćĹĺŃńŔŕŚśŹźÁÉÍÓÚÝáéíóúý"}, // combining acute accent
    {0x0302, "AEIOUaeiou", U"ÂÊÎÔÛâêîôû"}, // combining circumflex accent
    {0x0303, "ANOano", U"ÃÑÕãñõ"}, // combining tilde
    {0x0306, "AaGg", U"ĂăĞğ"}, // combining breve
    {0x0307, "IZz", U"İŻż"}, // combining dot above
    {0x0308, "YAEIOUaeiouy", U"ŸÄËÏÖÜäëïöüÿ"}, // combining diaeresis
    {0x030A, "UuAa", U"ŮůÅå"}, // combining ring above
    {0x030B, "OoUu", U"ŐőŰű"}, // combining double acute accent
    {0x030C, "CcDSdZEesLlzNnRrTt", U"ČčĎŠďŽĚěšĽľžŇňŘřŤť"}, // combining caron
    {0x0326, "SsTt", U"ȘșȚț"}, // combining comma below
    {0x0327, "SsCc", U"ŞşÇç"}, // combining cedilla
    {0x0328, "AaEe", U"ĄąĘę"}, // combining ogonek
};

// The letter `base` and `mark` make, or 0.
char32_t composed(char32_t base, char32_t mark) {
    for (const Composition& c : Compositions) {
        size_t at = c.mark == mark && base < 128 ? c.bases.find(static_cast<char>(base)) : std::string_view::npos;
        if (at != std::string_view::npos) return c.letters[at];
    }
    return 0;
}

// The characters from 128 up that are not letters.
constexpr std::u32string_view HighSigns = U"€¡«»¿";

constexpr int highCode(char32_t character) {
    for (int i = 0; i < 128; ++i)
        if (HighCharacters[i] == character) return 128 + i;
    return -1;
}

constexpr std::array<uint8_t, 256> Folding = [] {
    std::array<uint8_t, 256> table{};
    for (int i = 0; i < 256; ++i) table[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    for (int c = 'A'; c <= 'Z'; ++c) table[static_cast<size_t>(c)] = static_cast<uint8_t>(c + ('a' - 'A'));
    for (size_t i = 0; i + 1 < CasePairs.size(); i += 2)
        table[static_cast<size_t>(highCode(CasePairs[i]))] = static_cast<uint8_t>(highCode(CasePairs[i + 1]));
    table[static_cast<size_t>(highCode(U'İ'))] = 'i';
    table[static_cast<size_t>(highCode(U'ı'))] = 'i';
    return table;
}();

} // namespace

char32_t codePageCharacter(uint8_t code) { return code < 128 ? code : HighCharacters[code - 128]; }

int codePageCode(char32_t character) {
    if (character >= 32 && character < 127) return static_cast<int>(character);
    if (character < 128) return -1;
    return highCode(character);
}

bool isCodePageLetter(uint8_t code) {
    if (code < 128) return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
    return HighSigns.find(HighCharacters[code - 128]) == std::u32string_view::npos;
}

uint8_t foldedLetter(uint8_t code) { return Folding[code]; }

std::string codePageToUtf8(std::string_view bytes) {
    std::string out;
    for (char c : bytes) {
        auto code = static_cast<uint8_t>(c);
        out += utf8(codePageCharacter(code));
    }
    return out;
}

std::string codePageText(std::string_view text) {
    std::string bytes;
    for (size_t i = 0; i < text.size();) {
        char32_t character = 0;
        size_t length = 1;
        bool decoded = decodeCharacter(text, i, character, length);
        int code = !decoded ? -1 : character < 128 ? static_cast<int>(character) : codePageCode(character);
        bytes += code < 0 ? '?' : static_cast<char>(code);
        i += decoded ? length : 1;
    }
    return bytes;
}

bool decodeUtf8(std::string_view text, size_t at, char32_t& character, size_t& length) {
    auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    uint8_t lead = byte(at);
    if (lead < 0x80) {
        character = lead, length = 1;
        return true;
    }
    if (lead < 0xC2 || lead > 0xF4) return false; // a continuation byte, or an overlong lead
    length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (at + length > text.size()) return false;
    character = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return false;
        character = character << 6 | (byte(at + i) & 0x3F);
    }
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    return character >= smallest[length] && character <= 0x10FFFF && (character < 0xD800 || character > 0xDFFF);
}

bool decodeCharacter(std::string_view text, size_t at, char32_t& character, size_t& length) {
    if (!decodeUtf8(text, at, character, length)) return false;
    char32_t mark = 0;
    size_t markLength = 0;
    if (at + length < text.size() && decodeUtf8(text, at + length, mark, markLength)) {
        char32_t letter = composed(character, mark);
        if (letter != 0) character = letter, length += markLength;
    }
    return true;
}

std::string utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6), out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12), out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18), out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F)), out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

bool utf8ToCodePage(std::string_view text, std::string& bytes, size_t& badAt, size_t& badLength) {
    bytes.clear();
    for (size_t i = 0; i < text.size();) {
        char32_t character = 0;
        size_t length = 1;
        bool decoded = decodeCharacter(text, i, character, length);
        int code = decoded ? codePageCode(character) : -1;
        if (code < 0) {
            badAt = i, badLength = decoded ? length : 1;
            return false;
        }
        bytes += static_cast<char>(code);
        i += length;
    }
    return true;
}
