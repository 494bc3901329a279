// Texts read back from the fixed-width fields of slide and info files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct FieldText {
    std::string text;        // up to the terminator, or the whole field
    bool terminated = false; // a zero byte lies within the field
};

FieldText readField(const uint8_t* field, size_t fieldBytes);
