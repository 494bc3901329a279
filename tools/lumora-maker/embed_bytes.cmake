# Writes OUT, a C++ file holding the file IN as the array NAME, so that the
# module carries it without a file system.
file(READ ${IN} bytes HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
file(SIZE ${IN} size)
file(WRITE ${OUT} "// Made by embed_bytes.cmake.\n#include <cstddef>\n#include <cstdint>\n"
  "extern const uint8_t ${NAME}[] = {${bytes}};\nextern const size_t ${NAME}Bytes = ${size};\n")
