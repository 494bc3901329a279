// The main menu: Controls, Instructions and Start on the board's bottom row,
// until Start is chosen.
#pragma once

void runMainMenu();
