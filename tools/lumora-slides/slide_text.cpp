/*
 * The terminator is sought only within fieldBytes; a field without one is copied whole and marked
 * unterminated.
 */
#include "slide_text.h"

#include <cstring>

FieldText readField(const uint8_t* field, size_t fieldBytes) {
    const void* end = std::memchr(field, 0, fieldBytes);
    size_t length = end ? static_cast<size_t>(static_cast<const uint8_t*>(end) - field) : fieldBytes;
    return {std::string(reinterpret_cast<const char*>(field), length), end != nullptr};
}
