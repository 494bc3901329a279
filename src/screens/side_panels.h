// The Controls and Instructions texts of the main menu's side panel.
#pragma once

#include <cstdint>

extern int16_t controlsShown;
extern int16_t instructionsShown;

void showControlsPanel();
void showInstructionsPanel();
void clearSidePanel();
