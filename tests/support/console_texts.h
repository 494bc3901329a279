// The program's console messages, byte for byte, as the tests expect them.
#pragma once

#include <string>

inline const std::string Loaded = "Now loading slides ....................";
inline const std::string NotFound = "Now loading slides ERROR - SLIDE File not found\n\n";
inline const std::string NotSlideFile = "Now loading slides ERROR  - Not a Lumora Slide File\n\n";
inline const std::string FontMissing = "ERROR - FONT File not found\n\n";
