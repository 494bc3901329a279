// The program: start-up in its fixed order, then the game loop, which never
// returns; the program ends through `quit` (or after the usage text).
#pragma once

[[noreturn]] void runLumora(int argc, char** argv);
