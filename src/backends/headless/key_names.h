// The replay script's key names.
#pragma once

#include <cstdint>
#include <string>

namespace headless {

// The key word of a key name (ESC, F1, A, 0x4838, ...), or 0 when unknown.
uint16_t keyWordByName(const std::string& name);

} // namespace headless
