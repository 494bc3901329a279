// The window program: the machine powered on, then the program.
#include "game/entry.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
    platform::startUp();
    runLumora(argc, argv);
}
