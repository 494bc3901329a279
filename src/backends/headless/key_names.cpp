// Key names of the replay script and the key words the keyboard BIOS gives
// for them (unshifted).
#include "backends/headless/key_names.h"

#include <cstdlib>
#include <cstring>

#include "platform/pc.h"

namespace headless {
namespace {

// Turns one word of a replay script into a key word, trying the fixed names, F1 to F12, a single
// capital or digit, and last a raw hexadecimal form. Names must match exactly, capitals included.
// A result of 0 means that no form fitted, which the script parser reports as an unknown key.
struct NamedKey {
    const char* name;
    uint16_t keyWord;
};

constexpr NamedKey Named[] = {
    {"ESC", pc::KeyEscape}, {"RETURN", pc::KeyReturn}, {"UP", pc::KeyUp},
    {"DOWN", pc::KeyDown},  {"LEFT", pc::KeyLeft},     {"RIGHT", pc::KeyRight},
    {"SPACE", pc::KeySpace}, {"TAB", pc::KeyTab},      {"BACKSPACE", pc::KeyBackspace}};

constexpr const char* FunctionKeyNames[12] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                              "F7", "F8", "F9", "F10", "F11", "F12"};

uint16_t rawKeyWord(const std::string& name) {
    if (name.size() != 6 || name[0] != '0' || (name[1] != 'x' && name[1] != 'X')) return 0;
    char* end = nullptr;
    unsigned long value = std::strtoul(name.c_str() + 2, &end, 16);
    // 0x4838 passes with scan code 0x48 in its high byte; 0x0041 has an empty high byte and gives
    // 0, like an unknown name.
    if (*end != '\0' || (value >> 8) == 0) return 0; // a key word needs a scan code
    return static_cast<uint16_t>(value);
}

} // namespace

uint16_t keyWordByName(const std::string& name) {
    for (const NamedKey& key : Named) {
        if (name == key.name) return key.keyWord;
    }
    for (int i = 0; i < 12; ++i) {
        if (name == FunctionKeyNames[i]) return pc::keyWord(pc::FunctionKeyScan[i], 0);
    }
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') {
        int i = name[0] - 'A';
        // C has index 2 and gets the character 'c'.
        return pc::keyWord(pc::LetterScan[i], 'a' + i);
    }
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
        int i = name[0] - '0';
        return pc::keyWord(pc::DigitScan[i], name[0]);
    }
    return rawKeyWord(name);
}

} // namespace headless
