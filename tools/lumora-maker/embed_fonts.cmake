# Writes OUT, a C++ file holding the game's font files (SMALL and LETTERS)
# as arrays, so that the module draws the quiz sheet with the game's letters
# without a file system.
file(READ ${SMALL} small HEX)
file(READ ${LETTERS} letters HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," small "${small}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," letters "${letters}")
file(WRITE ${OUT} "// Made by embed_fonts.cmake from the built font files.\n#include <cstdint>\n"
  "extern const uint8_t MakerSmallFont[] = {${small}};\nextern const uint8_t MakerLetters[] = {${letters}};\n")
