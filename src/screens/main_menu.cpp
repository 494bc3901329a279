// The main menu on the bottom row of the board: Controls, Instructions and
// Start (and, with the mouse, an Info half that does nothing here).
#include "screens/main_menu.h"

#include "screens/control_mode.h"
#include "screens/keyboard_picker.h"
#include "screens/kit.h"
#include "screens/mouse_picker.h"
#include "screens/picker.h"
#include "screens/side_panels.h"
#include "screens/title_screen.h"

namespace {

constexpr int16_t ChooseControls = ControlsButton;
constexpr int16_t ChooseInstructions = InstructionsButton;

} // namespace

void runMainMenu() {
    bool first = true;
    bool done = false;
    while (!done) {
        if (first) {
            // The Controls text comes up without waiting for a choice.
            selectionCode = ChooseControls;
            first = false;
            drawTitlePanel();
            if (controlMode == MouseControl) readMousePointer();
        } else {
            offerChoices(Offer::Menu);
            selectionCode = controlMode == MouseControl ? pickWithMouse() : pickWithKeyboard();
            withdrawChoices();
        }
        switch (selectionCode) {
        case ChooseControls:
            showControlsPanel();
            controlsShown = 1;
            break;
        case ChooseInstructions:
            showInstructionsPanel();
            instructionsShown = 1;
            break;
        case SelectStart: done = true; break;
        default: break; // Info and the blank buttons keep the menu as it is
        }
    }
}
