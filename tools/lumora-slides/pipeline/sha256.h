// SHA-256 of a text: a one-file page names its inline scripts and styles by
// this digest in its Content-Security-Policy.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

std::array<uint8_t, 32> sha256(std::string_view bytes);
