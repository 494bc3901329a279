// The title screen: maker, product and the loaded quiz's title, the logo
// fading in, and the menu labels on the bottom row of the board.
#pragma once

void showTitleScreen();
