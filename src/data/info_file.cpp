// The optional info file: six lines of notes for every slide.
#include "data/info_file.h"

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
    for (uint32_t i = 0; i < SlideCount; ++i) readDataFile(infoSet + i * InfoTextBytes, InfoTextBytes, fileHandle);
    closeDataFile(fileHandle);
}
