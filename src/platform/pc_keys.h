// The PC keyboard as the BIOS reports it, for every backend: host keys, named
// by their place on the keyboard, to key words (scan code in the high byte, character code in
// the low byte), for the US layout. A host names a key by its USB HID usage
// (as SDL's scan codes do) or by the web's key code name ("KeyA", "F1",
// "ArrowUp", "Numpad8"); both lead to the one table.
#pragma once

#include <cstdint>

namespace pc {

struct Modifiers {
    bool shift = false, ctrl = false, alt = false;
    bool capsLock = false, numLock = false;
};

// The key word the keyboard BIOS gives for the key with these modifiers, or 0
// when it gives none (a modifier alone, an unknown key). `scanCode` becomes the
// key's PC scan code, also for keys that give no key word (0: unknown key).
uint16_t keyWordForUsage(int hidUsage, Modifiers modifiers, uint8_t* scanCode);
uint16_t keyWordForCode(const char* codeName, Modifiers modifiers, uint8_t* scanCode);

} // namespace pc
