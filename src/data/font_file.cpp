// SMALL.FNT and LETTERS.FNT into the font table, and making that table the
// active set.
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
#include "shared/shown_text.h"

namespace {
// Tells the player where a font file was looked for.
void reportFontSearch(const char* name, const char* consequence) {
    // The error_code overload returns an empty path when the current folder can't be read, where
    // the plain one would throw and lose the report.
    std::error_code error;
    std::string here = std::filesystem::current_path(error).string();
    std::string installed = installedDataFile(name, "");
    std::fprintf(stderr, "lumora: %s was looked for in the current folder (%s)%s%s%s\n", quotedPath(name).c_str(),
                 quotedPath(here).c_str(), installed.empty() ? "" : " and in ", installed.empty() ? "" : quotedPath(installed).c_str(),
                 consequence);
}

// Uses a local handle and leaves fileHandle alone. On failure it returns before touching the
// table, so the glyphs from code 128 up keep what the buffer held.
void loadLettersFile() {
    std::string found = findDataFile(LettersFileName, "");
    int handle = found.empty() ? 0 : openDataFile(found.c_str());
    if (handle == 0) {
        reportFontSearch(LettersFileName, "; accented letters show as blanks (reinstall Lumora to have them)");
        return;
    }
    // The letters go in at byte 128 * 8 = 1024, and their 1024 bytes end at 2048, exactly
    // FontTableBytes.
    readDataFile(fontTable + FirstLetterCode * GlyphBytes, LettersFileBytes, handle);
    closeDataFile(handle);
}

} // namespace

void loadFontFile() {
    std::string found = findDataFile(FontFileName, "");
    // Zero stands both for a file not found and for one that would not open, so one test covers
    // both.
    fileHandle = found.empty() ? 0 : openDataFile(found.c_str());
    if (fileHandle == 0) {
        platform::consoleWrite("ERROR - FONT File not found\n\n");
        reportFontSearch(FontFileName, "");
        quit(DataFileFailed);
    }
    // Codes start at byte 32 * 8 = 256, and 768 bytes reach 1024, where the letters begin.
    readDataFile(fontTable + FirstFontCode * GlyphBytes, FontFileBytes, fileHandle);
    closeDataFile(fileHandle);
    loadLettersFile();
}

// The table must be loaded first, since its address is handed to the platform here.
void selectSmallFont(int16_t opaque) {
    setTextStyle(1, 0, 8);
    if (opaque != 0) setTextStyle(1, 1, 8);
    platform::setCharacterTable(fontTable, FontTableBytes);
}
