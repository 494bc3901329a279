// What a picture file's first bytes say of its kind before any decoder reads
// it, for the tool's decoders and for the maker page, whose browser decodes.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// Whether the file is an ISO media file (HEIF, AVIF) whose "ftyp" box names
// one of these brands, as its main brand or a compatible one.
bool hasIsoBrand(const std::vector<uint8_t>& bytes, std::initializer_list<const char*> brands);

// Why a kind of file that phones and drawing programs save is not taken,
// said as such rather than as an unknown file (HEIF, as iPhones' HEIC, and
// SVG); "" for any other file.
std::string refusedKind(const std::vector<uint8_t>& bytes);
