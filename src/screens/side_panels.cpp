// GAP: the Controls and Instructions panels are still to be built.
#include "screens/side_panels.h"

int16_t controlsShown = 0;
int16_t instructionsShown = 0;

void showControlsPanel() {}
void showInstructionsPanel() {}
void clearSidePanel() {}
