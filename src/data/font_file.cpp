// SMALL.FNT into the font table, and making that table the active set.
#include "data/font_file.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "data/data_files.h"
#include "gfx/text_style.h"
#include "platform/platform.h"
#include "shared/game_state.h"
#include "shared/quit.h"

namespace {
// The file starts at code 32, so it loads at byte 32 * 8 = 256 of the table, and its 768 bytes end
// exactly at 1024.
constexpr uint32_t FirstFontCode = 32;
constexpr uint32_t GlyphBytes = 8;
// Tells the player where the font was looked for.
void reportFontSearch() {
    // With an error code, an unreadable current folder gives an empty path instead of an
    // exception.
    std::error_code error;
    std::string here = std::filesystem::current_path(error).string();
    std::string installed = installedDataFile(FontFileName, "");
    std::fprintf(stderr, "lumora: %s was looked for in the current folder (%s)%s%s\n", FontFileName,
                 here.c_str(), installed.empty() ? "" : " and in ", installed.c_str());
}

} // namespace

void loadFontFile() {
    std::string found = findDataFile(FontFileName, "");
    fileHandle = found.empty() ? 0 : openDataFile(found.c_str());
    if (fileHandle == 0) {
        platform::consoleWrite("ERROR - FONT File not found\n\n");
        reportFontSearch();
        // The read below has no check for handle 0, so it relies on quit not returning.
        quit(DataFileFailed);
    }
    readDataFile(fontTable + FirstFontCode * GlyphBytes, FontFileBytes, fileHandle);
    closeDataFile(fileHandle);
}

// Any nonzero `opaque` selects the opaque style. The character table is set last, so it is the one
// in force on return.
void selectSmallFont(int16_t opaque) {
    setTextStyle(1, 0, 8);
    if (opaque != 0) setTextStyle(1, 1, 8);
    platform::setCharacterTable(fontTable, FontTableBytes);
}
