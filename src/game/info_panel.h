// The current slide's six info lines, or the notice that there are none.
#pragma once

void showInfoPanel();
