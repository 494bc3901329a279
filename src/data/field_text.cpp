/*
 * Finds where a fixed-width text ends and copies it out as a C string or a std::string, both cut
 * at the length fieldTextLength gives.
 */
#include "data/field_text.h"

#include <cstring>

size_t fieldTextLength(const uint8_t* field, size_t fieldBytes) {
    const void* end = std::memchr(field, 0, fieldBytes);
    return end ? static_cast<size_t>(static_cast<const uint8_t*>(end) - field) : fieldBytes;
}

void copyFieldText(char* out, const uint8_t* field, size_t fieldBytes) {
    size_t length = fieldTextLength(field, fieldBytes);
    std::memcpy(out, field, length);
    out[length] = '\0';
}

FieldText readField(const uint8_t* field, size_t fieldBytes) {
    size_t length = fieldTextLength(field, fieldBytes);
    // A length equal to the field's width means that no zero byte was found.
    return {std::string(reinterpret_cast<const char*>(field), length), length < fieldBytes};
}
