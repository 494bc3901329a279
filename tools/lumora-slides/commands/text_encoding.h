// What a text file's bytes seem to be when they are not UTF-8: editors save
// manifests as UTF-16 (Notepad's "Unicode") or in Windows-1252 (Latin-1).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct EncodingMistake {
    int line = 0; // of the first byte that is not UTF-8; 0 for the file as a whole
    std::string why;
};

// False when the bytes are UTF-8 (an initial byte-order mark allowed), else
// one mistake that says which encoding the file seems to be in and to save
// it as UTF-8; a Windows-1252 byte is named as the character it is there.
bool encodingMistake(const std::vector<uint8_t>& bytes, EncodingMistake& mistake);

// Whether the bytes seem to be UTF-16 text, with or without a byte-order mark.
bool looksLikeUtf16(const std::vector<uint8_t>& bytes);
