// The closing text on the console, and its slow scroll away.
#include "game/exit_text.h"

#include "input/keyboard.h"
#include "platform/platform.h"

namespace {

constexpr const char* ClosingNotice[] = {
    "Lumora is a picture quiz for one player: twenty slides,",
    "twenty names, and a score out of twenty at the end.",
    "Every quiz is a slide file, and anyone can make one:",
    "build your own with lumora-slides from any pictures,",
    "give each slide six lines of notes in its info file,",
    "and share it with friends, a class or a club.",
    "Lumora is free software under the MIT licence.",
    "Copy it, change it and pass it on as you please.",
    "The sample quiz that comes with it shows the way.",
    "Thank you for playing, and for telling others.",
    "Ideas, quizzes and fixes are always welcome:",
    "read the README that comes with the program,",
    "or write to the Lumora team through the project.",
    "Keep your slide files safe: Lumora only reads them.",
    "A good quiz is one you learn from a little each time.",
    "See you again soon.",
};

constexpr const char* ClosingQuestion = "Well ! how did you score ?";
constexpr int ScrollLines = 36;
constexpr int FarewellAfterLine = 11;

} // namespace

// leaveProgram calls this after releaseBuffers, when the buffer pointers are already null, so
// nothing here may read slide, name or font data.
void showExitText() {
    platform::consoleWrite("                            Lumora\n");
    platform::consoleWrite("                          ------------------\n\n");
    platform::consoleWrite(ClosingQuestion);
    platform::consoleWrite("\n\n");
    platform::say(ClosingQuestion);
    int line = 0;
    for (const char* text : ClosingNotice) {
        ++line;
        platform::consoleWrite(text);
        // Lines count from 1, so a blank line follows the seventh, eighth and ninth, from the
        // licence sentence to the one about the sample quiz. Adding or removing a line above them
        // in ClosingNotice means changing these numbers too.
        platform::consoleWrite(line >= 7 && line <= 9 ? "\n\n" : "\n");
    }
    platform::consoleWrite("                            Press any key for DOS");
    // Polls until a key is waiting. No read follows; leaveProgram flushes the keyboard afterwards.
    while (!platform::consoleKeyWaiting()) {
    }
    // At 2 ticks a line the scroll takes 36 * 2 = 72 ticks. The farewell is printed after the 11th
    // line, and the 25 lines that follow push it up the screen.
    for (int i = 1; i <= ScrollLines; ++i) {
        platform::consoleWrite("\n");
        waitTicks(2);
        if (i == FarewellAfterLine) platform::consoleWrite("                                Bye for now !\n");
    }
}
