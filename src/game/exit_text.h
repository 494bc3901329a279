// The closing text on the console after a user quit, and its slow scroll away
// once a key is pressed.
#pragma once

void showExitText();
