// The turn's slide: drawn at random, never the previous turn's, then its
// palette and picture put straight onto the display.
#pragma once

void showRandomSlide();

// With `once` set, a game's 20 turns show each slide once, in an order
// shuffled at its first turn (off unless the player asks for it).
void setEachPictureOnce(bool once);
