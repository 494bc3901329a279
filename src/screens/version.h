// The version line on the title screen, the main menu and the score screen.
#pragma once

constexpr const char* VersionLine = "V1.1  December 2026";
