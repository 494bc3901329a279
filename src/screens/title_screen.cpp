// GAP: the opening wipe, title screen and main menu are still to be built.
#include "screens/title_screen.h"

void playOpeningWipe() {}
void showTitleScreen() {}
void runMainMenu() {}
