// The game's own files that the commands use (its font, its web player),
// found as the game finds its data: the build tree's when the tool runs from
// one, else the data folder installed beside the tool.
#pragma once

#include <string>

// The folder the running tool lies in; "" when it cannot be told.
std::string programFolder();
// DATADIR/lumora beside the tool's folder when it exists, else the tool's own
// folder (a build tree, where the build writes the game's data files).
std::string dataFolder();

// The web player: `chosen` when given, else build-web/ beside the build
// folder the tool runs from, else web/ in the data folder.
std::string playerFolder(const std::string& chosen);
// SMALL.FNT: in the current folder, else in the data folder, as the game
// looks for it; "" when it is in neither.
std::string smallFontFile(const char* name); // SMALL.FNT or LETTERS.FNT
