// Texts in fixed-width fields (title, names, info lines) end at their zero
// byte, or at the field's end when the field holds none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

size_t fieldTextLength(const uint8_t* field, size_t fieldBytes);
// Copies the field's text into `out`, which has room for fieldBytes + 1 bytes,
// and terminates it.
void copyFieldText(char* out, const uint8_t* field, size_t fieldBytes);

struct FieldText {
    std::string text;        // up to the terminator, or the whole field
    bool terminated = false; // a zero byte lies within the field
};

FieldText readField(const uint8_t* field, size_t fieldBytes);
