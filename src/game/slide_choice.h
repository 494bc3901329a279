// The turn's slide: drawn at random, never the previous turn's, then its
// palette and picture put straight onto the display.
#pragma once

void showRandomSlide();
