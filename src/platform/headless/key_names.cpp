// Key names of the replay script and the key words the keyboard BIOS gives
// for them (unshifted).
#include <cstdlib>
#include <cstring>

#include "platform/headless/script.h"

namespace headless {
namespace {

struct NamedKey {
    const char* name;
    uint16_t keyWord;
};

constexpr NamedKey Named[] = {
    {"ESC", 0x011B},    {"RETURN", 0x1C0D}, {"UP", 0x4800},  {"DOWN", 0x5000}, {"LEFT", 0x4B00},
    {"RIGHT", 0x4D00},  {"SPACE", 0x3920},  {"TAB", 0x0F09}, {"BACKSPACE", 0x0E08},
    {"F1", 0x3B00},     {"F2", 0x3C00},     {"F3", 0x3D00},  {"F4", 0x3E00},   {"F5", 0x3F00},
    {"F6", 0x4000},     {"F7", 0x4100},     {"F8", 0x4200},  {"F9", 0x4300},   {"F10", 0x4400},
    {"F11", 0x8500},    {"F12", 0x8600}};

// Scan codes of the letters A to Z and of the digits 0 to 9.
constexpr uint8_t LetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                    0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                    0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
constexpr uint8_t DigitScan[10] = {0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A};

uint16_t rawKeyWord(const std::string& name) {
    if (name.size() != 6 || name[0] != '0' || (name[1] != 'x' && name[1] != 'X')) return 0;
    char* end = nullptr;
    unsigned long value = std::strtoul(name.c_str() + 2, &end, 16);
    if (*end != '\0' || (value >> 8) == 0) return 0; // a key word needs a scan code
    return static_cast<uint16_t>(value);
}

} // namespace

uint16_t keyWordByName(const std::string& name) {
    for (const NamedKey& key : Named) {
        if (name == key.name) return key.keyWord;
    }
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') {
        int i = name[0] - 'A';
        return static_cast<uint16_t>(LetterScan[i] << 8 | ('a' + i));
    }
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
        int i = name[0] - '0';
        return static_cast<uint16_t>(DigitScan[i] << 8 | name[0]);
    }
    return rawKeyWord(name);
}

} // namespace headless
