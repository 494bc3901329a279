// The opening wipe, the title screen and the main menu.
#pragma once

void playOpeningWipe();
void showTitleScreen();
void runMainMenu();
