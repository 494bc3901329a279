// Reading the slide file whole at start-up, one request per record.
#include "data/slide_file.h"

#include <cstdio>
#include <cstring>

#include "data/data_files.h"
#include "data/quiz_format.h"
#include "platform/platform.h"
#include "shared/game_state.h"
#include "shared/quit.h"

namespace {

// A short file still loads, but the player should know why slides look empty.
void warnIfTruncated(uint32_t completeSlides, bool titleComplete) {
    if (completeSlides == SlideCount && titleComplete) return;
    // The leading newline moves the warning off the row of progress dots.
    std::fprintf(stderr, "\nlumora: warning: the slide file is truncated: it holds %u complete slide%s of %u\n",
                 completeSlides, completeSlides == 1 ? "" : "s", SlideCount);
}

} // namespace

void loadSlideFile(const char* name) {
    platform::consoleWrite("Now loading slides ");
    fileHandle = openDataFile(name);
    if (fileHandle == 0) {
        platform::consoleWrite(SlideFileNotFoundText);
        platform::consoleWrite("\n\n");
        quit(DataFileFailed);
    }
    uint8_t magic[MagicBytes] = {};
    uint16_t got = readDataFile(magic, MagicBytes, fileHandle);
    // The length is tested as well as the bytes: the array starts zeroed and the magic ends in a
    // zero, so a file holding just the four letters would otherwise match.
    if (got != MagicBytes || std::memcmp(magic, SlideMagic, MagicBytes) != 0) {
        platform::consoleWrite(NotASlideFileText);
        platform::consoleWrite("\n\n");
        // The console keeps the program's own words; this says what to do.
        std::fprintf(stderr, "lumora: quizzes are made with lumora-slides make; see lumora-slides --help\n");
        quit(DataFileFailed);
    }
    // The reads run in file order with no seeking: 5 bytes of magic and 30 of title leave the file
    // at 35, the first record.
    bool titleComplete = readDataFile(slideTitle, TitleBytes, fileHandle) == TitleBytes;
    uint32_t completeSlides = 0;
    for (uint32_t i = 0; i < SlideCount; ++i) {
        // A short record is not counted, but the loop goes on, so there is a dot for every slide.
        // Record 19 starts at 19 * 16800 = 319200 and ends at 336000, the size of the set.
        if (readDataFile(slideSet + i * SlideRecordBytes, SlideRecordBytes, fileHandle) == SlideRecordBytes)
            ++completeSlides;
        platform::consoleWrite(".");
    }
    closeDataFile(fileHandle);
    warnIfTruncated(completeSlides, titleComplete);
}

std::string findSlideFile(const char* name) {
    std::string found = findDataFile(name, "quizzes");
    // Handing back the name as given lets loadSlideFile fail on it and print the usual not-found
    // text.
    return found.empty() ? name : found;
}

// Call after loadSlideFile. The names are packed 32 bytes apart so that dispatchSelection can find
// answer n at (n - 1) * 32.
void buildAnswerTable() {
    for (uint32_t i = 0; i < SlideCount; ++i)
        std::memcpy(answerTable + i * NameBytes, slideRecord(static_cast<int>(i)) + SlideNameOffset, NameBytes);
}

const uint8_t* slideRecord(int index) {
    // An index outside the set, such as -1 or 20, gives record 0, so the pointer stays inside
    // slideSet.
    if (index < 0 || index >= static_cast<int>(SlideCount)) index = 0;
    return slideSet + static_cast<uint32_t>(index) * SlideRecordBytes;
}
