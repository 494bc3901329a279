// The picker state shared by both pickers, and the choice between them.
#include "screens/picker.h"

#include "data/field_text.h"
#include "data/quiz_format.h"
#include "platform/platform.h"

#include "screens/control_mode.h"
#include "screens/keyboard_picker.h"
#include "screens/mouse_picker.h"
#include "screens/title_screen.h"
#include "shared/game_state.h"

// Keeps the arrow state that lasts from one pick to the next and sends each pick to the mouse or
// keyboard picker by control mode. Around a pick, offerChoices announces the open buttons to the
// platform and withdrawChoices replaces them with an empty list.
int16_t selectionCode = 0;

bool firstPick = true;
// Once an arrow is up, exclusive-or erases it only at the exact spot it was drawn, so this changes
// between the erasing and the drawing call.
PointerAnchor mousePointerDrawn = FirstMousePointer;
PointerAnchor keyPointer = FirstKeyPointer;
PointerAnchor keyPointerDrawn = FirstKeyPointer;

int16_t pick() { return controlMode == MouseControl ? pickWithMouse() : pickWithKeyboard(); }

void offerChoices(Offer offer) {
    // The choices point into these buffers, so they must last until announce is called.
    char names[SlideCount][NameBytes + 1];
    platform::BoardChoice choices[SlideCount + 2];
    int16_t count = 0;
    auto add = [&](const char* name, int16_t code) {
        // Start, code 22, spans driver columns 526 to 606; its middle, 566, becomes screen x 283.
        BoardPoint middle = mouseMiddleOf(code);
        choices[count++] = {name, static_cast<int16_t>(middle.x / 2), middle.y}; // the driver counts 640 across
    };
    bool mouse = controlMode == MouseControl; // only the mouse has Info beside Start
    if (offer == Offer::Answers) {
        for (int16_t i = 0; i < static_cast<int16_t>(SlideCount); ++i) {
            copyFieldText(names[i], answerTable + i * NameBytes, NameBytes);
            // Codes count from 1, so name 0 belongs to button 1.
            add(names[i], static_cast<int16_t>(i + 1));
        }
        if (mouse) add(InfoLabel, SelectInfo);
    } else if (offer == Offer::Menu) {
        add(ControlsLabel, ControlsButton);
        add(InstructionsLabel, InstructionsButton);
        if (mouse) add(InfoLabel, SelectInfo);
        add(StartLabel, SelectStart);
    } else {
        add(StartLabel, SelectStart);
    }
    platform::announce({platform::AnnouncementKind::Choices, nullptr, choices, count});
}

void withdrawChoices() { platform::announce({platform::AnnouncementKind::Choices, nullptr, nullptr, 0}); }
