// The 20 answer names written on buttons 1 to 20, once the main menu is left.
#pragma once

void showAnswerNames();
