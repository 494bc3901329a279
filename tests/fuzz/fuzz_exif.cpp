// The EXIF reader from any bytes, as a photograph's APP1 marker, eXIf or
// EXIF chunk hands it over: it reads only within the block and always
// gives an orientation of 1 to 8.
#include <cstdlib>
#include <vector>

#include "decoders/exif.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly `size` bytes, so that a read past the end is caught.
    std::vector<uint8_t> block(data, data + size);
    int orientation = exifOrientation(block.data(), block.size());
    if (orientation < 1 || orientation > 8) std::abort();
    return 0;
}
