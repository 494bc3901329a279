// The slide loader on any file that starts with the magic: whatever the file
// holds, the loaded title and records are its bytes, and what it does not
// reach stays zero. A file without the magic ends the program, so it is left
// out here (the start-up tests cover that path).
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "data/quiz_format.h"
#include "data/slide_file.h"
#include "fuzz_support.h"
#include "shared/game_state.h"

namespace {

bool holdsFileBytes(const uint8_t* loaded, size_t bytes, const uint8_t* data, size_t size, size_t offset) {
    size_t present = size > offset ? std::min(size - offset, bytes) : 0;
    return std::memcmp(loaded, data + offset, present) == 0 && allZero(loaded + present, bytes - present);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InWorkDirectory here;
    if (size < MagicBytes || std::memcmp(data, "LOAR", MagicBytes) != 0) return -1;
    freshBuffers();
    writeFuzzFile("FUZZ.LUM", data, size);
    loadSlideFile("FUZZ.LUM");
    buildAnswerTable();
    if (!holdsFileBytes(slideTitle, TitleBytes, data, size, MagicBytes)) std::abort();
    if (!holdsFileBytes(slideSet, SlideSetBytes, data, size, SlideHeaderBytes)) std::abort();
    for (uint32_t i = 0; i < SlideCount; ++i)
        if (std::memcmp(answerTable + i * NameBytes, slideRecord(static_cast<int>(i)) + SlideNameOffset, NameBytes))
            std::abort();
    return 0;
}
