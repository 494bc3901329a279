// Games of 20 quiz turns, each followed by the score screen and the wait for
// Start.
#pragma once

[[noreturn]] void runGameLoop();
// Acts on the pick: an answer is kept as the chosen name, Info shows the panel.
void dispatchSelection();
