// The one table of PC keys: each host key's USB HID usage and web code name,
// and its plain, Shift, Ctrl and Alt key words; the keypad with and without
// NumLock; the keys that only reach the keyboard controller.
#include "platform/pc_keys.h"

#include <cstring>

#include "platform/pc.h"

namespace {

// One row gives the complete key word for each modifier state, and 0 where the BIOS gives none.
// `plain` must never be 0, because lookUp() takes the key's own scan code from its high byte,
// whatever the modifiers.
struct PcKey {
    uint8_t usage;
    const char* code;
    uint16_t plain, shift, ctrl, alt;
};

constexpr uint16_t word(int scan, int character) { return pc::keyWord(scan, character); }
// `lower` must be 'a' to 'z', as it indexes LetterScan. For 'c' the index is 2 and the scan code
// 0x2E, so the four words are 0x2E63, 0x2E43, 0x2E03 (Ctrl+C is character 3) and 0x2E00.
constexpr PcKey letter(uint8_t usage, const char* code, char lower) {
    int scan = pc::LetterScan[lower - 'a'];
    return {usage, code, word(scan, lower), word(scan, lower - 32), word(scan, lower - 'a' + 1), word(scan, 0)};
}
// `ctrl` is a whole key word, not a character, unlike `plain` and `shifted`; left out, Ctrl gives
// no key word. Alt gives none for these keys.
constexpr PcKey plainKey(uint8_t usage, const char* code, int scan, char plain, char shifted, int ctrl = 0) {
    return {usage, code, word(scan, plain), word(scan, shifted), static_cast<uint16_t>(ctrl), 0};
}
// The four numbers are scan codes, one for each modifier state, and the character is 0 throughout.
// The BIOS tells the states apart by the scan code: F1 gives 0x3B00 and Shift+F1 0x5400. The scan
// code handed back beside the key word remains 0x3B in both cases.
constexpr PcKey functionKey(uint8_t usage, const char* code, int plain, int shift, int ctrl, int alt) {
    return {usage, code, word(plain, 0), word(shift, 0), word(ctrl, 0), word(alt, 0)};
}

// The first row that matches wins, so a usage or code name must appear only once across the three
// tables. Keypad keys that NumLock does not change stand here too; those it does change are in
// Keypad.
constexpr PcKey Keys[] = {
    letter(4, "KeyA", 'a'), letter(5, "KeyB", 'b'), letter(6, "KeyC", 'c'),
    letter(7, "KeyD", 'd'), letter(8, "KeyE", 'e'), letter(9, "KeyF", 'f'),
    letter(10, "KeyG", 'g'), letter(11, "KeyH", 'h'), letter(12, "KeyI", 'i'),
    letter(13, "KeyJ", 'j'), letter(14, "KeyK", 'k'), letter(15, "KeyL", 'l'),
    letter(16, "KeyM", 'm'), letter(17, "KeyN", 'n'), letter(18, "KeyO", 'o'),
    letter(19, "KeyP", 'p'), letter(20, "KeyQ", 'q'), letter(21, "KeyR", 'r'),
    letter(22, "KeyS", 's'), letter(23, "KeyT", 't'), letter(24, "KeyU", 'u'),
    letter(25, "KeyV", 'v'), letter(26, "KeyW", 'w'), letter(27, "KeyX", 'x'),
    letter(28, "KeyY", 'y'), letter(29, "KeyZ", 'z'),
    // Digits: Ctrl gives a key word only for 2 (NUL) and 6 (RS); Alt gives 78h..81h.
    {30, "Digit1", 0x0231, 0x0221, 0, 0x7800}, {31, "Digit2", 0x0332, 0x0340, 0x0300, 0x7900},
    {32, "Digit3", 0x0433, 0x0423, 0, 0x7A00}, {33, "Digit4", 0x0534, 0x0524, 0, 0x7B00},
    {34, "Digit5", 0x0635, 0x0625, 0, 0x7C00}, {35, "Digit6", 0x0736, 0x075E, 0x071E, 0x7D00},
    {36, "Digit7", 0x0837, 0x0826, 0, 0x7E00}, {37, "Digit8", 0x0938, 0x092A, 0, 0x7F00},
    {38, "Digit9", 0x0A39, 0x0A28, 0, 0x8000}, {39, "Digit0", 0x0B30, 0x0B29, 0, 0x8100},
    plainKey(45, "Minus", 0x0C, '-', '_', 0x0C1F), plainKey(46, "Equal", 0x0D, '=', '+'),
    plainKey(47, "BracketLeft", 0x1A, '[', '{', 0x1A1B), plainKey(48, "BracketRight", 0x1B, ']', '}', 0x1B1D),
    plainKey(51, "Semicolon", 0x27, ';', ':'), plainKey(52, "Quote", 0x28, '\'', '"'),
    plainKey(53, "Backquote", 0x29, '`', '~'), plainKey(49, "Backslash", 0x2B, '\\', '|', 0x2B1C),
    plainKey(54, "Comma", 0x33, ',', '<'), plainKey(55, "Period", 0x34, '.', '>'),
    plainKey(56, "Slash", 0x35, '/', '?'),
    {41, "Escape", pc::KeyEscape, pc::KeyEscape, pc::KeyEscape, word(pc::ScanEscape, 0)},
    {42, "Backspace", pc::KeyBackspace, pc::KeyBackspace, word(pc::ScanBackspace, 0x7F), word(pc::ScanBackspace, 0)},
    {43, "Tab", pc::KeyTab, word(pc::ScanTab, 0), 0x9400, 0xA500},
    {40, "Enter", pc::KeyReturn, pc::KeyReturn, word(pc::ScanReturn, 0x0A), word(pc::ScanReturn, 0)},
    // The program reads keys with the classic BIOS read, which gives keypad
    // Enter and keypad / the key words of RETURN and /.
    {88, "NumpadEnter", pc::KeyReturn, pc::KeyReturn, word(pc::ScanReturn, 0x0A), 0},
    {44, "Space", pc::KeySpace, pc::KeySpace, pc::KeySpace, pc::KeySpace},
    functionKey(58, "F1", pc::FunctionKeyScan[0], 0x54, 0x5E, 0x68), functionKey(59, "F2", pc::FunctionKeyScan[1], 0x55, 0x5F, 0x69),
    functionKey(60, "F3", 0x3D, 0x56, 0x60, 0x6A), functionKey(61, "F4", 0x3E, 0x57, 0x61, 0x6B),
    functionKey(62, "F5", 0x3F, 0x58, 0x62, 0x6C), functionKey(63, "F6", 0x40, 0x59, 0x63, 0x6D),
    functionKey(64, "F7", 0x41, 0x5A, 0x64, 0x6E), functionKey(65, "F8", 0x42, 0x5B, 0x65, 0x6F),
    functionKey(66, "F9", 0x43, 0x5C, 0x66, 0x70), functionKey(67, "F10", 0x44, 0x5D, 0x67, 0x71),
    functionKey(68, "F11", 0x85, 0x87, 0x89, 0x8B), functionKey(69, "F12", 0x86, 0x88, 0x8A, 0x8C),
    // The grey cursor block, as the BIOS reports it to the classic read.
    functionKey(82, "ArrowUp", pc::ScanUp, pc::ScanUp, 0x8D, 0x98), functionKey(81, "ArrowDown", pc::ScanDown, pc::ScanDown, 0x91, 0xA0),
    functionKey(80, "ArrowLeft", pc::ScanLeft, pc::ScanLeft, 0x73, 0x9B), functionKey(79, "ArrowRight", pc::ScanRight, pc::ScanRight, 0x74, 0x9D),
    functionKey(74, "Home", 0x47, 0x47, 0x77, 0x97), functionKey(77, "End", 0x4F, 0x4F, 0x75, 0x9F),
    functionKey(75, "PageUp", 0x49, 0x49, 0x84, 0x99), functionKey(78, "PageDown", 0x51, 0x51, 0x76, 0xA1),
    functionKey(73, "Insert", 0x52, 0x52, 0x92, 0xA2), functionKey(76, "Delete", 0x53, 0x53, 0x93, 0xA3),
    {85, "NumpadMultiply", 0x372A, 0x372A, 0x9600, 0x3700},
    {86, "NumpadSubtract", 0x4A2D, 0x4A2D, 0x8E00, 0x4A00},
    {87, "NumpadAdd", 0x4E2B, 0x4E2B, 0x9000, 0x4E00},
    {84, "NumpadDivide", 0x352F, 0x352F, 0, 0},
};

// The keypad's digit keys: the digit with NumLock (Shift inverts it), the
// cursor key without.
struct KeypadKey {
    uint8_t usage;
    const char* code;
    // The key's own scan code, used in the key word with or without NumLock and reported for its
    // press and release.
    uint8_t scan;
    char digit;
    // Replaces `scan` in the key word while Ctrl is held; the reported scan code stays `scan`.
    uint8_t ctrlScan;
};

// Apart from Numpad5, these keys share their plain and Ctrl scan codes with the grey cursor block:
// Numpad7 has 0x47 and 0x77, as Home does. A change to one table's codes needs the same change in
// the other.
constexpr KeypadKey Keypad[] = {
    {95, "Numpad7", 0x47, '7', 0x77}, {96, "Numpad8", 0x48, '8', 0x8D}, {97, "Numpad9", 0x49, '9', 0x84},
    {92, "Numpad4", 0x4B, '4', 0x73}, {93, "Numpad5", 0x4C, '5', 0x8F}, {94, "Numpad6", 0x4D, '6', 0x74},
    {89, "Numpad1", 0x4F, '1', 0x75}, {90, "Numpad2", 0x50, '2', 0x91}, {91, "Numpad3", 0x51, '3', 0x76},
    {98, "Numpad0", 0x52, '0', 0x92}, {99, "NumpadDecimal", 0x53, '.', 0x93},
};

// Keys that give no key word but still reach the keyboard controller.
struct ModifierKey {
    uint8_t usage;
    const char* code;
    uint8_t scan;
};

// The left and right Ctrl keys share one scan code, as do the two Alt keys, so the scan code alone
// cannot tell the sides apart. The two Shift keys do differ.
constexpr ModifierKey ModifierKeys[] = {
    {225, "ShiftLeft", 0x2A}, {229, "ShiftRight", 0x36}, {224, "ControlLeft", 0x1D},
    {228, "ControlRight", 0x1D}, {226, "AltLeft", 0x38}, {230, "AltRight", 0x38},
    {57, "CapsLock", 0x3A}, {83, "NumLock", 0x45}, {71, "ScrollLock", 0x46},
};

// Alt outranks Ctrl, and Ctrl outranks Shift. A 0 in the chosen column is final: Ctrl+1 gives no
// key word and does not fall back to the plain digit.
uint16_t formFor(const PcKey& key, pc::Modifiers modifiers) {
    if (modifiers.alt) return key.alt;
    if (modifiers.ctrl) return key.ctrl;
    // CapsLock turns letters the other way, with or without Shift.
    bool letter = (key.plain & 0xFF) >= 'a' && (key.plain & 0xFF) <= 'z';
    bool shifted = modifiers.shift;
    // CapsLock with Shift gives 'a' again (0x1E61), while the digits and signs follow Shift alone.
    if (letter && modifiers.capsLock) shifted = !shifted;
    return shifted ? key.shift : key.plain;
}

uint16_t keypadFormFor(const KeypadKey& key, pc::Modifiers modifiers) {
    if (modifiers.alt) return 0; // Alt+digits compose a character code: not offered
    // Ctrl gives the cursor form's code whatever NumLock says.
    if (modifiers.ctrl) return word(key.ctrlScan, 0);
    // Unequal means exactly one of the two is on. With NumLock alone Numpad8 gives 0x4838, the
    // digit; with NumLock and Shift together, or with neither, it gives 0x4800, the cursor key.
    bool digits = modifiers.numLock != modifiers.shift;
    return digits ? word(key.scan, key.digit) : word(key.scan, 0);
}

// One lookup for both ways of naming a key.
template <typename Matches>
uint16_t lookUp(Matches matches, pc::Modifiers modifiers, uint8_t* scanCode) {
    *scanCode = 0;
    for (const PcKey& key : Keys) {
        if (!matches(key.usage, key.code)) continue;
        *scanCode = static_cast<uint8_t>(key.plain >> 8);
        // The scan code is already stored here, so a combination without a key word still reports
        // which key it was.
        return formFor(key, modifiers);
    }
    for (const KeypadKey& key : Keypad) {
        if (!matches(key.usage, key.code)) continue;
        *scanCode = key.scan;
        return keypadFormFor(key, modifiers);
    }
    // No early return is needed: a modifier key and an unknown key both end in key word 0, and
    // only the scan code tells them apart.
    for (const ModifierKey& key : ModifierKeys) {
        if (matches(key.usage, key.code)) *scanCode = key.scan;
    }
    return 0;
}

} // namespace

namespace pc {

// `scanCode` must point to a byte, as it is written on every call. The usage is compared as an
// int, so a number beyond a byte matches nothing: 260 is not cut down to 4, the usage of KeyA.
uint16_t keyWordForUsage(int hidUsage, Modifiers modifiers, uint8_t* scanCode) {
    return lookUp([hidUsage](uint8_t usage, const char*) { return usage == hidUsage; }, modifiers, scanCode);
}

// Names must match exactly, including upper and lower case: "KeyA" is found, "keya" is not.
uint16_t keyWordForCode(const char* codeName, Modifiers modifiers, uint8_t* scanCode) {
    // strcmp must not be given a null pointer.
    if (codeName == nullptr) codeName = "";
    return lookUp([codeName](uint8_t, const char* code) { return std::strcmp(code, codeName) == 0; }, modifiers,
                  scanCode);
}

} // namespace pc
