// The DAC's 6-bit colour components on the 0..255 scale of a screen or a
// picture file: the top bits repeated into the bottom ones, so 0 gives 0 and
// 63 gives full intensity. The window, the replay's snaps, lumora-slides'
// exported pictures and its quantiser all see a colour through this one rule.
#pragma once

#include <cstdint>

namespace platform {

constexpr uint8_t widenComponent(uint8_t component) {
    uint8_t c = component & 63;
    return static_cast<uint8_t>(c << 2 | c >> 4);
}

} // namespace platform
