// What a title, an answer name or an info line may hold: printable ASCII
// that fits its field with room for the terminating zero byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr size_t TitleTextMax = 29;
constexpr size_t NameTextMax = 31;
constexpr size_t InfoTextMax = 27;

// "" when `text` may go into a field of `maxBytes` characters, else why not.
std::string textProblem(const std::string& text, size_t maxBytes);

bool isPrintable(uint8_t byte);
bool sameIgnoringCase(const std::string& a, const std::string& b);
