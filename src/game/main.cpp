/*
 * Hands the command line to runLumora, which never returns here.
 */
#include "game/entry.h"

int main(int argc, char** argv) { runLumora(argc, argv); }
