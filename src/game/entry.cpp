// Start-up, in its fixed order, then the game loop.
#include "game/entry.h"

#include <cstring>
#include <string>

#include "data/code_page.h"
#include "data/font_file.h"
#include "data/info_file.h"
#include "data/slide_file.h"
#include "game/buffers.h"
#include "game/game_loop.h"
#include "game/quit.h"
#include "game/slide_choice.h"
#include "gfx/video.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "platform/platform.h"
#include "screens/answer_names.h"
#include "screens/board.h"
#include "screens/colours.h"
#include "screens/control_mode.h"
#include "screens/main_menu.h"
#include "screens/mouse_picker.h"
#include "screens/opening_wipe.h"
#include "screens/slide_title.h"
#include "screens/title_screen.h"
#include "shared/game_state.h"
#include "shared/quit.h"
#include "shared/shown_text.h"

namespace {

// Exits directly with status 1 rather than through quit; runLumora calls it before any buffer is
// obtained, so there is nothing to release.
[[noreturn]] void showUsage() {
    platform::consoleWrite("Error ... Slide file not specified\n\n");
    platform::consoleWrite(" USAGE :\n");
    platform::consoleWrite("-------\n\n");
    platform::consoleWrite("LUMORA11 [Slide File]\n\n\n");
    platform::exitProcess(1);
}

const char* const HelpText =
    "Usage: lumora [--each-picture-once] SLIDEFILE\n"
    "       lumora --help | --version\n"
    "Plays the picture quiz in SLIDEFILE; lumora SAMPLE.LUM plays the bundled one.\n"
    "  --each-picture-once  every game shows each of the 20 slides once\n"
    "\n"
    "Keys:\n"
    "  F1, F2          on the first screen: play with the keyboard, or the mouse\n"
    "  cursor keys     move the arrow between the answer buttons\n"
    "  RETURN          press the button under the arrow (mouse: any button)\n"
    "  F1 or Info      while a slide is shown: six lines about it\n"
    "  ESC             at any choice: leave\n"
    "  Alt+Enter, F11  the window or the whole screen\n"
    "\n"
    "Files:\n"
    "  SMALL.FNT       from the current folder, else from the data folder\n"
    "  SLIDEFILE       as given, else from the data folder's quizzes/\n"
    "  SLIDEFILE.INF   optional, beside the slide file found\n"
    "The data folder: ";

constexpr const char* EachPictureOnceOption = "--each-picture-once";

// `lumora --help` and `lumora --version` answer and end; any other command
// line is the quiz's own.
void answerInformationOption(const char* argument) {
    if (std::strcmp(argument, "--help") == 0) {
        platform::consoleWrite(HelpText);
        const char* folder = platform::installedDataFolder();
        platform::consoleWrite(*folder ? quotedPath(folder).c_str() : "unknown");
        platform::consoleWrite("\n");
        platform::exitProcess(0);
    }
    if (std::strcmp(argument, "--version") == 0) {
        platform::consoleWrite("lumora " LUMORA_VERSION "\n");
        platform::exitProcess(0);
    }
}

void setInterfacePalette() {
    for (const InterfaceColour& colour : InterfacePalette)
        setDacRegister(colour.entry, colour.red, colour.green, colour.blue);
}

// Closing the window is the same as ESC at a choice.
void quitOnClose() { quit(UserQuit); }

} // namespace

[[noreturn]] void runLumora(int argc, char** argv) {
    // Comes first because allocateBuffers, loadFontFile and loadSlideFile all call quit when they
    // fail, and leaveProgram is what then releases the buffers and sets the exit status.
    setQuitHandler(leaveProgram);
    if (argc >= 2 && std::strcmp(argv[1], EachPictureOnceOption) == 0) {
        setEachPictureOnce(true);
        // Drops the option so that the rest sees an ordinary command line: with a slide file after
        // it, argc goes from 3 to 2 and argv[1] becomes the file. With the option alone argc falls
        // to 1 and the usage text appears.
        --argc;
        ++argv;
    } else if (argc == 2) {
        // Returns when the argument is neither --help nor --version; it is then taken as the slide
        // file's name.
        answerInformationOption(argv[1]);
    }
    platform::setVideoMode(platform::TextMode);
    if (argc != 2) showUsage();
    mouseReset(mouseState);
    // Must precede the loaders, which read straight into these buffers.
    allocateBuffers();
    loadFontFile();
    // Both loaders get the path that was found, not the argument, so a quiz taken from the data
    // folder has its info file looked for in that same place.
    const std::string slideFileName = findSlideFile(argv[1]);
    loadSlideFile(slideFileName.c_str());
    loadInfoFile(slideFileName.c_str());
    buildAnswerTable();

    platform::setWindowTitle(codePageToUtf8(slideTitleText().text).c_str());
    platform::setCloseHandler(quitOnClose);
    initGraphics();
    setInterfacePalette();
    selectControlMode();
    // The mouse area is set up only after selectControlMode, since controlMode holds the player's
    // choice from then on.
    if (controlMode == MouseControl) initMouseArea();
    // The board is drawn while the screen is blanked, so the player does not watch it being built
    // up.
    setScreenBlanked(1);
    drawBoard();
    setScreenBlanked(0);
    playOpeningWipe();
    // Registers 4, 1 and 9, the interface's green, red and blue, are turned black before the title
    // screen is shown.
    setDacRegister(4, 0, 0, 0);
    setDacRegister(1, 0, 0, 0);
    setDacRegister(9, 0, 0, 0);
    showTitleScreen();
    // 20 is the value that means no turn is being played; runGameLoop sets it back to 0 as each
    // game starts.
    turnIndex = 20;
    waitTicks(30);
    runMainMenu();
    showAnswerNames();
    runGameLoop();
}
