// The first graphics screen: a grey panel fades up out of the black, a star
// sparkles at its corners, and F1 (keyboard) or F2 (mouse) decides how the
// program is driven from then on.
#include "screens/control_mode.h"

#include <string>

#include "data/font_file.h"
#include "gfx/graphics_state.h"
#include "gfx/line_clip.h"
#include "gfx/rasterise.h"
#include "gfx/shapes.h"
#include "gfx/text.h"
#include "gfx/text_style.h"
#include "gfx/video.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "platform/pc.h"
#include "platform/platform.h"
#include "screens/colours.h"
#include "screens/logo.h"
#include "screens/ramp.h"
#include "screens/text_placement.h"
#include "shared/random.h"

// Asks for keyboard or mouse control and leaves the answer here, keyboard until F2 is accepted.
// The panel is drawn while its palette registers are black, and ramping them makes it appear; a
// loop then alternates between handling keys and idling with sparkles until a key is accepted. F2
// depends on mouseState, which must be filled in before this screen runs.
int16_t controlMode = KeyboardControl;

namespace {

// Registers this screen ramps up from black.
constexpr int16_t PanelColour = 90, HeadingColour = 91, NoticeColour = 92, ChoiceColour = 93,
                  ShadowColour = 94;
constexpr int16_t RampSteps = 30;
constexpr int16_t SparkleColour = PanelWhite;

// These texts are both drawn and spoken, so an edit changes both. Their drawing positions are
// fixed and do not follow a new length.
constexpr const char* FirstNoticeLine = "The picture identification quiz";
constexpr const char* SecondNoticeLine = "Good luck !";
constexpr const char* Question = "Please select control mode";
constexpr const char* KeyboardChoice = "... KEYBOARD control";
constexpr const char* MouseChoice = "... MOUSE control";
constexpr const char* MouseWarning = "WARNING! mouse driver not installed";

// The shadow is the panel's outline moved 6 pixels right and down, of which just the two uncovered
// strips are filled.
void drawPanel() {
    setColour(PanelColour);
    fillRectangle(80, 30, 240, 120);
    setColour(ShadowColour);
    fillRectangle(241, 36, 246, 125);
    fillRectangle(86, 121, 246, 126);
}

void drawPanelTexts() {
    setTextColours(HeadingColour, Black);
    selectSmallFont(0);
    drawSmallText(90, 80, Question);
    setColour(HeadingColour);
    drawLine(96, 88, 220, 88);
    setTextColours(NoticeColour, Black);
    drawSmallText(82, 60, FirstNoticeLine);
    drawSmallText(125, 70, SecondNoticeLine);
    setTextColours(ChoiceColour, Black);
    drawSmallText(118, 96, KeyboardChoice);
    drawSmallText(118, 106, MouseChoice);
    setTextStyle(1, 0, 8);
    drawString(100, 96, "F1");
    drawString(100, 106, "F2");
}

// Back to back, with no wait between the steps.
void rampColoursUp() {
    // ChoiceColour is not stepped here: the choices keep the black set in selectControlMode and
    // show up as the panel behind them brightens.
    for (int16_t k = 0; k < RampSteps; ++k) {
        int16_t grey = rampValue(k, 1.3), blue = rampValue(k, 1.5), green = rampValue(k, 1.2),
                shadow = rampValue(k, 0.5);
        setDacRegister(PanelColour, grey, grey, grey);
        setDacRegister(HeadingColour, 0, 0, blue);
        setDacRegister(NoticeColour, 0, green, 0);
        setDacRegister(ShadowColour, shadow, shadow, shadow);
    }
}

// The diagonals reach half as far as the upright arms, rounded down: with r 5 the arms go 5 pixels
// out and the diagonals 2 each way.
void xorStar(int16_t cx, int16_t cy, int16_t r, int16_t colour) {
    int16_t h = r / 2;
    xorLine(cx - r, cy, cx + r, cy, colour);
    xorLine(cx, cy - r, cx, cy + r, colour);
    xorLine(cx - h, cy + h, cx + h, cy - h, colour);
    xorLine(cx + h, cy + h, cx - h, cy - h, colour);
}

void showMouseWarning() {
    setTextColours(Red, Black);
    setTextStyle(1, 0, 8);
    drawKernedText(32, 160, MouseWarning);
    platform::say(MouseWarning);
}

// True once the key has chosen a control mode.
bool handleKey(uint16_t keyWord) {
    // The scan code is the key word's high byte: 0x3B00 gives 0x3B, which is F1. The division is
    // signed, so words from 0x8000 up never give a positive code.
    int16_t scan = static_cast<int16_t>(static_cast<int16_t>(keyWord) / 256);
    if (scan == pc::ScanF1) {
        controlMode = KeyboardControl;
        return true;
    }
    if (scan == pc::ScanF2) {
        // Without a driver F2 only brings up the warning and the screen goes on waiting, so
        // MouseControl is never set when there is no mouse to use.
        if (mouseState.resetStatus != 0) {
            controlMode = MouseControl;
            return true;
        }
        showMouseWarning();
    }
    return false;
}

} // namespace

void drawSparkle(int16_t x, int16_t y, int16_t colour) {
    constexpr int16_t Sizes[] = {0, 1, 2, 3, 4, 5, 6, 5, 4, 3, 2, 1};
    for (int16_t r : Sizes) {
        // Both calls need the same arguments, and nothing may draw over the star between them, or
        // traces stay behind. The twelve sizes take a tick each, and keys wait in the buffer
        // meanwhile.
        xorStar(x, y, r, colour);
        waitTicks(1);
        xorStar(x, y, r, colour); // the second XOR restores the screen
    }
}

void selectControlMode() {
    // Must come before the drawing, so that the panel stays unseen until the ramp.
    for (int16_t r = PanelColour; r <= ShadowColour; ++r) setDacRegister(r, 0, 0, 0);
    drawPanel();
    drawPanelTexts();
    drawLogo(96, 0);
    waitTicks(6);
    rampColoursUp();
    drawSparkle(79, 29, SparkleColour);
    const std::string spoken = std::string(FirstNoticeLine) + ". " + SecondNoticeLine + " " + Question + ": F1 " +
                               KeyboardChoice + ", F2 " + MouseChoice + ".";
    platform::say(spoken.c_str());

    // Keys typed earlier, even during loading, are still in the buffer here.
    bool done = false;
    int16_t count = 0, limit = 0;
    while (!done) {
        // Peeking first keeps the sparkles going, since the read is made only when a key is there.
        // The flush after it drops whatever else was typed, so one key is judged per pass.
        if (platform::keyboardPeek() != 0) {
            done = handleKey(platform::keyboardRead());
            platform::keyboardFlush();
            continue;
        }
        ++count;
        waitTicks(1);
        // A limit of 0 makes the first sparkle come after one tick. Later ones wait for the count
        // to pass the new limit: a remainder of 5 gives 45, so the next star starts after 46
        // ticks.
        if (count > limit) {
            if (nextRandom() % 2 != 0) drawSparkle(241, 121, SparkleColour);
            else drawSparkle(79, 29, SparkleColour);
            count = 0;
            limit = static_cast<int16_t>(nextRandom() % 20 + 40);
        }
    }
    // The accepted key has to be let go before the caller carries on.
    waitForKeyRelease();
}
