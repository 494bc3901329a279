// The version line on the title screen, the main menu and the score screen:
// the screens' own text, which stays as it is whatever the release number.
#pragma once

constexpr const char* VersionLine = "V1.1  December 2026";
