// Host keys to the key words the keyboard BIOS gives (scan code in the high
// byte, character code in the low byte), for the US layout: plain, Shift,
// Ctrl and Alt forms, the keypad with and without NumLock.
#include <SDL.h>

#include "platform/sdl/keys.h"

#include "platform/pc.h"

namespace {

// One host key with a complete key word for each modifier form. A form of 0 means the combination
// gives no key word. `plain` must not be 0, because keyWordFor takes the key's scan code from its
// high byte.
struct PcKey {
    SDL_Scancode host;
    uint16_t plain, shift, ctrl, alt;
};

constexpr uint16_t word(int scan, int character) { return pc::keyWord(scan, character); }
// The character codes follow from ASCII: 32 below the small letter is its capital, and Ctrl
// numbers the letters from 1. For 'a', with scan code 0x1E, the forms are 0x1E61, 0x1E41, 0x1E01
// and, under Alt, 0x1E00. `lower` must be 'a' to 'z', as it indexes LetterScan.
constexpr PcKey letter(SDL_Scancode host, char lower) {
    int scan = pc::LetterScan[lower - 'a'];
    return {host, word(scan, lower), word(scan, lower - 32), word(scan, lower - 'a' + 1), word(scan, 0)};
}
// `ctrl` is a finished key word, scan code included, unlike the bare scan codes functionKey takes.
// Left out, it means that Ctrl gives none; Alt gives none for these keys either.
constexpr PcKey plainKey(SDL_Scancode host, int scan, char plain, char shifted, int ctrl = 0) {
    return {host, word(scan, plain), word(scan, shifted), static_cast<uint16_t>(ctrl), 0};
}
// For keys without a character: the modifier shows only in the scan code. F1 gives 0x3B00 plain,
// 0x5400 with Shift, 0x5E00 with Ctrl and 0x6800 with Alt.
constexpr PcKey functionKey(SDL_Scancode host, int plain, int shift, int ctrl, int alt) {
    return {host, word(plain, 0), word(shift, 0), word(ctrl, 0), word(alt, 0)};
}

// The search takes the first row whose host key matches, so a second row for the same key would
// have no effect. Keypad Enter and the keypad's operators are here and not in Keypad because
// NumLock doesn't change them.
constexpr PcKey Keys[] = {
    letter(SDL_SCANCODE_A, 'a'), letter(SDL_SCANCODE_B, 'b'), letter(SDL_SCANCODE_C, 'c'),
    letter(SDL_SCANCODE_D, 'd'), letter(SDL_SCANCODE_E, 'e'), letter(SDL_SCANCODE_F, 'f'),
    letter(SDL_SCANCODE_G, 'g'), letter(SDL_SCANCODE_H, 'h'), letter(SDL_SCANCODE_I, 'i'),
    letter(SDL_SCANCODE_J, 'j'), letter(SDL_SCANCODE_K, 'k'), letter(SDL_SCANCODE_L, 'l'),
    letter(SDL_SCANCODE_M, 'm'), letter(SDL_SCANCODE_N, 'n'), letter(SDL_SCANCODE_O, 'o'),
    letter(SDL_SCANCODE_P, 'p'), letter(SDL_SCANCODE_Q, 'q'), letter(SDL_SCANCODE_R, 'r'),
    letter(SDL_SCANCODE_S, 's'), letter(SDL_SCANCODE_T, 't'), letter(SDL_SCANCODE_U, 'u'),
    letter(SDL_SCANCODE_V, 'v'), letter(SDL_SCANCODE_W, 'w'), letter(SDL_SCANCODE_X, 'x'),
    letter(SDL_SCANCODE_Y, 'y'), letter(SDL_SCANCODE_Z, 'z'),
    // Digits: Ctrl gives a key word only for 2 (NUL) and 6 (RS); Alt gives 78h..81h.
    {SDL_SCANCODE_1, word(pc::DigitScan[1], '1'), 0x0221, 0, 0x7800}, {SDL_SCANCODE_2, word(pc::DigitScan[2], '2'), 0x0340, 0x0300, 0x7900},
    {SDL_SCANCODE_3, word(pc::DigitScan[3], '3'), 0x0423, 0, 0x7A00}, {SDL_SCANCODE_4, word(pc::DigitScan[4], '4'), 0x0524, 0, 0x7B00},
    {SDL_SCANCODE_5, word(pc::DigitScan[5], '5'), 0x0625, 0, 0x7C00}, {SDL_SCANCODE_6, word(pc::DigitScan[6], '6'), 0x075E, 0x071E, 0x7D00},
    {SDL_SCANCODE_7, word(pc::DigitScan[7], '7'), 0x0826, 0, 0x7E00}, {SDL_SCANCODE_8, word(pc::DigitScan[8], '8'), 0x092A, 0, 0x7F00},
    {SDL_SCANCODE_9, word(pc::DigitScan[9], '9'), 0x0A28, 0, 0x8000}, {SDL_SCANCODE_0, word(pc::DigitScan[0], '0'), 0x0B29, 0, 0x8100},
    plainKey(SDL_SCANCODE_MINUS, 0x0C, '-', '_', 0x0C1F), plainKey(SDL_SCANCODE_EQUALS, 0x0D, '=', '+'),
    plainKey(SDL_SCANCODE_LEFTBRACKET, 0x1A, '[', '{', 0x1A1B),
    plainKey(SDL_SCANCODE_RIGHTBRACKET, 0x1B, ']', '}', 0x1B1D),
    plainKey(SDL_SCANCODE_SEMICOLON, 0x27, ';', ':'), plainKey(SDL_SCANCODE_APOSTROPHE, 0x28, '\'', '"'),
    plainKey(SDL_SCANCODE_GRAVE, 0x29, '`', '~'), plainKey(SDL_SCANCODE_BACKSLASH, 0x2B, '\\', '|', 0x2B1C),
    plainKey(SDL_SCANCODE_COMMA, 0x33, ',', '<'), plainKey(SDL_SCANCODE_PERIOD, 0x34, '.', '>'),
    plainKey(SDL_SCANCODE_SLASH, 0x35, '/', '?'),
    {SDL_SCANCODE_ESCAPE, pc::KeyEscape, pc::KeyEscape, pc::KeyEscape, word(pc::ScanEscape, 0)},
    {SDL_SCANCODE_BACKSPACE, pc::KeyBackspace, pc::KeyBackspace, word(pc::ScanBackspace, 0x7F), word(pc::ScanBackspace, 0)},
    {SDL_SCANCODE_TAB, pc::KeyTab, word(pc::ScanTab, 0), 0x9400, 0xA500},
    {SDL_SCANCODE_RETURN, pc::KeyReturn, pc::KeyReturn, word(pc::ScanReturn, 0x0A), word(pc::ScanReturn, 0)},
    // The program reads keys with the classic BIOS read, which gives keypad
    // Enter and keypad / the key words of RETURN and /.
    {SDL_SCANCODE_KP_ENTER, pc::KeyReturn, pc::KeyReturn, word(pc::ScanReturn, 0x0A), 0},
    {SDL_SCANCODE_SPACE, pc::KeySpace, pc::KeySpace, pc::KeySpace, pc::KeySpace},
    functionKey(SDL_SCANCODE_F1, pc::FunctionKeyScan[0], 0x54, 0x5E, 0x68), functionKey(SDL_SCANCODE_F2, pc::FunctionKeyScan[1], 0x55, 0x5F, 0x69),
    functionKey(SDL_SCANCODE_F3, pc::FunctionKeyScan[2], 0x56, 0x60, 0x6A), functionKey(SDL_SCANCODE_F4, pc::FunctionKeyScan[3], 0x57, 0x61, 0x6B),
    functionKey(SDL_SCANCODE_F5, pc::FunctionKeyScan[4], 0x58, 0x62, 0x6C), functionKey(SDL_SCANCODE_F6, pc::FunctionKeyScan[5], 0x59, 0x63, 0x6D),
    functionKey(SDL_SCANCODE_F7, pc::FunctionKeyScan[6], 0x5A, 0x64, 0x6E), functionKey(SDL_SCANCODE_F8, pc::FunctionKeyScan[7], 0x5B, 0x65, 0x6F),
    functionKey(SDL_SCANCODE_F9, pc::FunctionKeyScan[8], 0x5C, 0x66, 0x70), functionKey(SDL_SCANCODE_F10, pc::FunctionKeyScan[9], 0x5D, 0x67, 0x71),
    functionKey(SDL_SCANCODE_F11, pc::FunctionKeyScan[10], 0x87, 0x89, 0x8B), functionKey(SDL_SCANCODE_F12, pc::FunctionKeyScan[11], 0x88, 0x8A, 0x8C),
    // The grey cursor block, as the BIOS reports it to the classic read.
    functionKey(SDL_SCANCODE_UP, pc::ScanUp, pc::ScanUp, 0x8D, 0x98), functionKey(SDL_SCANCODE_DOWN, pc::ScanDown, pc::ScanDown, 0x91, 0xA0),
    functionKey(SDL_SCANCODE_LEFT, pc::ScanLeft, pc::ScanLeft, 0x73, 0x9B), functionKey(SDL_SCANCODE_RIGHT, pc::ScanRight, pc::ScanRight, 0x74, 0x9D),
    functionKey(SDL_SCANCODE_HOME, 0x47, 0x47, 0x77, 0x97), functionKey(SDL_SCANCODE_END, 0x4F, 0x4F, 0x75, 0x9F),
    functionKey(SDL_SCANCODE_PAGEUP, 0x49, 0x49, 0x84, 0x99),
    functionKey(SDL_SCANCODE_PAGEDOWN, 0x51, 0x51, 0x76, 0xA1),
    functionKey(SDL_SCANCODE_INSERT, 0x52, 0x52, 0x92, 0xA2),
    functionKey(SDL_SCANCODE_DELETE, 0x53, 0x53, 0x93, 0xA3),
    {SDL_SCANCODE_KP_MULTIPLY, 0x372A, 0x372A, 0x9600, 0x3700},
    {SDL_SCANCODE_KP_MINUS, 0x4A2D, 0x4A2D, 0x8E00, 0x4A00},
    {SDL_SCANCODE_KP_PLUS, 0x4E2B, 0x4E2B, 0x9000, 0x4E00},
    {SDL_SCANCODE_KP_DIVIDE, 0x352F, 0x352F, 0, 0},
};

// The keypad's digit keys: the digit with NumLock (Shift inverts it), the
// cursor key without.
struct KeypadKey {
    SDL_Scancode host;
    uint8_t scan;
    char digit;
    // Used only in the key word under Ctrl; the scan code reported for the key remains `scan`. But
    // for the 5, these values match the Ctrl forms of the grey cursor keys above, so Ctrl+7 and
    // Ctrl+Home both give 0x7700.
    uint8_t ctrlScan;
};

constexpr KeypadKey Keypad[] = {
    {SDL_SCANCODE_KP_7, 0x47, '7', 0x77}, {SDL_SCANCODE_KP_8, 0x48, '8', 0x8D},
    {SDL_SCANCODE_KP_9, 0x49, '9', 0x84}, {SDL_SCANCODE_KP_4, 0x4B, '4', 0x73},
    {SDL_SCANCODE_KP_5, 0x4C, '5', 0x8F}, {SDL_SCANCODE_KP_6, 0x4D, '6', 0x74},
    {SDL_SCANCODE_KP_1, 0x4F, '1', 0x75}, {SDL_SCANCODE_KP_2, 0x50, '2', 0x91},
    {SDL_SCANCODE_KP_3, 0x51, '3', 0x76}, {SDL_SCANCODE_KP_0, 0x52, '0', 0x92},
    {SDL_SCANCODE_KP_PERIOD, 0x53, '.', 0x93},
};

// Keys that give no key word but still reach the keyboard controller.
struct ModifierKey {
    SDL_Scancode host;
    uint8_t scan;
};

// Both Ctrl keys share one scan code, as do both Alt keys, while the two Shift keys differ. The
// input pump passes these codes on at release, when it looks at the scan code and not at the key
// word.
constexpr ModifierKey Modifiers[] = {
    {SDL_SCANCODE_LSHIFT, 0x2A}, {SDL_SCANCODE_RSHIFT, 0x36}, {SDL_SCANCODE_LCTRL, 0x1D},
    {SDL_SCANCODE_RCTRL, 0x1D},  {SDL_SCANCODE_LALT, 0x38},   {SDL_SCANCODE_RALT, 0x38},
    {SDL_SCANCODE_CAPSLOCK, 0x3A}, {SDL_SCANCODE_NUMLOCKCLEAR, 0x45}, {SDL_SCANCODE_SCROLLLOCK, 0x46},
};

// Alt outranks Ctrl, and Ctrl outranks Shift and CapsLock: Ctrl+Alt+A gives the Alt form, 0x1E00.
// A 0 in the chosen form is returned as it is, without falling back to another form.
uint16_t formFor(const PcKey& key, int modifiers) {
    if (modifiers & KMOD_ALT) return key.alt;
    if (modifiers & KMOD_CTRL) return key.ctrl;
    // CapsLock turns letters the other way, with or without Shift.
    bool letter = (key.plain & 0xFF) >= 'a' && (key.plain & 0xFF) <= 'z';
    bool shifted = (modifiers & KMOD_SHIFT) != 0;
    // With CapsLock alone A gives 0x1E41, and with Shift as well it is back to 0x1E61. The 1 key
    // isn't a letter by its plain character, so under CapsLock it stays 0x0231.
    if (letter && (modifiers & KMOD_CAPS)) shifted = !shifted;
    return shifted ? key.shift : key.plain;
}

uint16_t keypadFormFor(const KeypadKey& key, int modifiers) {
    if (modifiers & KMOD_ALT) return 0; // Alt+digits compose a character code: not offered
    if (modifiers & KMOD_CTRL) return word(key.ctrlScan, 0);
    // True when exactly one of NumLock and Shift is on. The 8 key then gives 0x4838; with both or
    // neither it gives 0x4800, the same key word as the grey Up key.
    bool digits = ((modifiers & KMOD_NUM) != 0) != ((modifiers & KMOD_SHIFT) != 0);
    return digits ? word(key.scan, key.digit) : word(key.scan, 0);
}

} // namespace

namespace sdlwindow {

// Looks the key up in the three tables in turn. The scan code is stored before the modifiers are
// considered and doesn't depend on them, so a release is reported under the same code even if
// Shift or Ctrl was let go first: F1 is 0x3B in every form. `scanCode` must not be null.
uint16_t keyWordFor(int sdlScancode, int sdlModifiers, uint8_t* scanCode) {
    *scanCode = 0;
    for (const PcKey& key : Keys) {
        if (key.host != sdlScancode) continue;
        *scanCode = static_cast<uint8_t>(key.plain >> 8);
        // Returns even when the form is 0, for example for Ctrl+1; the caller then has a scan code
        // but no key word.
        return formFor(key, sdlModifiers);
    }
    for (const KeypadKey& key : Keypad) {
        if (key.host != sdlScancode) continue;
        *scanCode = key.scan;
        return keypadFormFor(key, sdlModifiers);
    }
    // A match here only fills in the scan code and goes on to the shared return of 0.
    for (const ModifierKey& key : Modifiers) {
        if (key.host == sdlScancode) *scanCode = key.scan;
    }
    // Modifier keys and unknown keys both end here; a caller tells them apart by `scanCode`, which
    // is still 0 for an unknown key.
    return 0;
}

} // namespace sdlwindow
