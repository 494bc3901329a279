// The optional info file: six lines of notes for every slide.
#include "data/info_file.h"

#include <cstdio>
#include <string>

#include "data/data_files.h"
#include "data/quiz_format.h"
#include "shared/game_state.h"

void loadInfoFile(const char* slideFileName) {
    std::string name = infoFileName(slideFileName);
    fileHandle = openDataFile(name.c_str());
    if (fileHandle == 0) {
        noInfo = 1;
        return;
    }
    uint32_t got = 0;
    for (uint32_t i = 0; i < SlideCount; ++i) got += readDataFile(infoSet + i * InfoTextBytes, InfoTextBytes, fileHandle);
    uint8_t beyond = 0;
    bool longer = readDataFile(&beyond, 1, fileHandle) == 1;
    closeDataFile(fileHandle);
    // It still plays, but the player should know why notes are missing or belong to other slides.
    if (got != InfoSetBytes || longer)
        std::fprintf(stderr, "lumora: warning: the info file is not %u bytes long: some slides' notes may be missing "
                             "or out of place\n", InfoSetBytes);
}
