// The result of a turn in the side panel: "CORRECT" for a short pause, or
// "WRONG!" with the right name for a longer one.
#pragma once

void showCorrectAnswer(); // also counts the point
void showWrongAnswer();
