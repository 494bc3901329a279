// Slides named after their pictures' files, in the order a file manager
// lists them: lumora-slides new and the maker page start a quiz this way.
#pragma once

#include <string>

// Names as a file manager lists them: letter case aside, and the numbers in
// "photo 9" and "photo 10" by their value.
bool inNameOrder(const std::string& a, const std::string& b);

// "Old_wooden-pier Zürich" is "Old wooden pier Zurich": spaces for '_' and
// '-', single ones, and the ASCII spelling of what the font lacks. `stem` is
// the file name without its extension.
std::string nameFrom(const std::string& stem);

// The same from a whole file name ("kite.jpg"): its extension dropped as a
// path's stem drops it.
std::string nameFromFileName(const std::string& fileName);
