// The title screen: maker, product and the loaded quiz's title, the logo
// fading in, and the menu labels on the bottom row of the board.
#pragma once

#include <cstdint>

void showTitleScreen();

// The menu's labels on the board's bottom row, and the buttons they are on.
constexpr const char* ControlsLabel = "Controls";
constexpr const char* InstructionsLabel = "Instructions";
constexpr const char* InfoLabel = "Info";
constexpr const char* StartLabel = "Start";
constexpr int16_t ControlsButton = 19;
constexpr int16_t InstructionsButton = 20;
