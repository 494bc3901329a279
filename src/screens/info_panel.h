// The current slide's six info lines in the side panel, or the notice that
// there are none.
#pragma once

void showInfoPanel();
