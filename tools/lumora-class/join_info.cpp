/*
 * Finds the addresses at which pupils can reach this computer and turns a text into a QR code,
 * held as a string of modules that can then be drawn for a terminal. Addresses are ranked, sorted
 * and stripped of repeats. Nothing is kept between calls, and when the system or the QR library
 * fails the result is simply empty.
 */
#include "join_info.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <qrencode.h>

#include <algorithm>
#include <cstring>

namespace {

// Lower is likelier: a private address on a real interface before a
// container's bridge or a public address.
int likelihood(const std::string& interfaceName, uint32_t address) {
    bool isPrivate = (address >> 24) == 10 || (address >> 20) == 0xac1 || (address >> 16) == 0xc0a8;
    bool virtualBridge = interfaceName.rfind("docker", 0) == 0 || interfaceName.rfind("br-", 0) == 0 ||
                         interfaceName.rfind("veth", 0) == 0 || interfaceName.rfind("virbr", 0) == 0;
    // The interface outweighs the address: a public address on a real interface (1) still comes
    // before a private one on a bridge (2).
    return (virtualBridge ? 2 : 0) + (isPrivate ? 0 : 1);
}

} // namespace

std::vector<std::string> networkAddresses() {
    std::vector<std::pair<int, std::string>> found;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return {};
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) continue;
        if ((entry->ifa_flags & IFF_UP) == 0 || (entry->ifa_flags & IFF_LOOPBACK) != 0) continue;
        in_addr address = reinterpret_cast<sockaddr_in*>(entry->ifa_addr)->sin_addr;
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &address, text, sizeof text);
        found.emplace_back(likelihood(entry->ifa_name, ntohl(address.s_addr)), text);
    }
    freeifaddrs(list);
    // Stable, so that addresses of equal rank keep the system's order.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> addresses;
    for (const auto& [rank, text] : found)
        if (std::find(addresses.begin(), addresses.end(), text) == addresses.end()) addresses.push_back(text);
    return addresses;
}

QrCode qrCodeOf(const std::string& text) {
    QrCode code;
    QRcode* made = QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    if (!made) return code;
    code.size = made->width;
    code.modules.reserve(static_cast<size_t>(made->width * made->width));
    // The library keeps other flags in the higher bits; only the lowest says dark.
    for (int i = 0; i < made->width * made->width; ++i) code.modules += (made->data[i] & 1) ? '1' : '0';
    QRcode_free(made);
    return code;
}

std::string qrTerminalText(const QrCode& code) {
    // Light modules are printed as full blocks, so the code reads on a dark terminal.
    const int quiet = 2;
    auto dark = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= code.size || y >= code.size) return false;
        return code.modules[static_cast<size_t>(y * code.size + x)] == '1';
    };
    std::string out;
    // A code of 21 modules has 25 rows with its quiet zone, drawn in 13 lines; the last lower half
    // lies outside the code and counts as light.
    for (int y = -quiet; y < code.size + quiet; y += 2) {
        for (int x = -quiet; x < code.size + quiet; ++x) {
            bool top = !dark(x, y), bottom = !dark(x, y + 1);
            out += top && bottom ? "\u2588" : top ? "\u2580" : bottom ? "\u2584" : " ";
        }
        out += "\n";
    }
    return out;
}
