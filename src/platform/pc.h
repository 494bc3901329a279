// Facts of the PC the program was made for, shared by both backends and the
// replay's key names: the keyboard's scan codes and key words, and the rate
// of the BIOS clock.
#pragma once

#include <cstdint>

namespace pc {

// ---- Clock: 1 193 182 / 65 536 ticks a second (about 18.2065) ------------------
constexpr uint32_t TickRateNumerator = 1193182;
constexpr uint32_t TickRateDenominator = 65536;
constexpr uint32_t TicksPerDay = 0x1800B0; // the count returns to 0 at midnight

// ---- Keyboard: a key word holds the scan code in its high byte and the ------------
// character code in its low byte.
constexpr uint16_t keyWord(int scanCode, int character) { return static_cast<uint16_t>(scanCode << 8 | character); }

constexpr uint8_t ScanEscape = 0x01;
constexpr uint8_t ScanBackspace = 0x0E;
constexpr uint8_t ScanTab = 0x0F;
constexpr uint8_t ScanReturn = 0x1C;
constexpr uint8_t ScanSpace = 0x39;
constexpr uint8_t ScanUp = 0x48;
constexpr uint8_t ScanLeft = 0x4B;
constexpr uint8_t ScanRight = 0x4D;
constexpr uint8_t ScanDown = 0x50;

// F1 to F10 run on from 0x3B; F11 and F12 came later and sit apart.
constexpr uint8_t FunctionKeyScan[12] = {0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44, 0x85, 0x86};
constexpr uint8_t ScanF1 = FunctionKeyScan[0];
constexpr uint8_t ScanF2 = FunctionKeyScan[1];

// The letters A to Z and the digits 0 to 9 of the main block.
constexpr uint8_t LetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
constexpr uint8_t DigitScan[10] = {0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A};

// Unshifted key words of the keys with a name of their own.
constexpr uint16_t KeyEscape = keyWord(ScanEscape, 0x1B);
constexpr uint16_t KeyBackspace = keyWord(ScanBackspace, 0x08);
constexpr uint16_t KeyTab = keyWord(ScanTab, 0x09);
constexpr uint16_t KeyReturn = keyWord(ScanReturn, 0x0D);
constexpr uint16_t KeySpace = keyWord(ScanSpace, ' ');
constexpr uint16_t KeyUp = keyWord(ScanUp, 0);
constexpr uint16_t KeyDown = keyWord(ScanDown, 0);
constexpr uint16_t KeyLeft = keyWord(ScanLeft, 0);
constexpr uint16_t KeyRight = keyWord(ScanRight, 0);

} // namespace pc
