// How pupils find the game: this machine's network addresses and the join
// address as a QR code, for the terminal and the teacher's screen.
#pragma once

#include <string>
#include <vector>

// IPv4 addresses of the machine's network interfaces, loopback left out,
// the one pupils most likely reach first (a private network, a real interface).
std::vector<std::string> networkAddresses();

struct QrCode {
    int size = 0;
    std::string modules; // size * size of '1' (dark) and '0', top row first
};
QrCode qrCodeOf(const std::string& text);
// The code drawn in the terminal, two rows of modules a line, with its quiet zone.
std::string qrTerminalText(const QrCode& code);
