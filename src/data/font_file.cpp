// SMALL.FNT into the font table, and making that table the active set.
#include "data/font_file.h"

#include "data/data_files.h"
#include "gfx/text_style.h"
#include "platform/platform.h"
#include "shared/game_state.h"
#include "shared/quit.h"

namespace {
constexpr uint32_t FirstFontCode = 32;
constexpr uint32_t GlyphBytes = 8;
} // namespace

void loadFontFile() {
    fileHandle = openDataFile(FontFileName);
    if (fileHandle == 0) {
        platform::consoleWrite("ERROR - FONT File not found\n\n");
        quit(DataFileFailed);
    }
    readDataFile(fontTable + FirstFontCode * GlyphBytes, FontFileBytes, fileHandle);
    closeDataFile(fileHandle);
}

void selectSmallFont(int16_t opaque) {
    setTextStyle(1, 0, 8);
    if (opaque != 0) setTextStyle(1, 1, 8);
    platform::setCharacterTable(fontTable, FontTableBytes);
}
