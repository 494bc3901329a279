// The Controls and Instructions texts of the main menu's side panel. A switch
// fades the old text into the white panel, clears it and fades the new one in;
// asking for the text already shown changes nothing.
#include "screens/side_panels.h"

#include <iterator>

#include "data/font_file.h"
#include "gfx/text_style.h"
#include "gfx/video.h"
#include "input/keyboard.h"
#include "screens/colours.h"
#include "screens/kit.h"
#include "screens/layout.h"
#include "screens/text_placement.h"
#include "screens/version.h"

int16_t controlsShown = 0;
int16_t instructionsShown = 0;

namespace {

// Only these panels change these two registers while the menu runs.
constexpr int16_t BodyColour = 90, HeadingColour = 91;

struct PlacedText {
    int16_t x, y;
    const char* text;
};

constexpr PlacedText ControlsBody[] = {
    {175, 37, "F1"},           {175, 45, "CURSOR KEYS"}, {175, 53, "RETURN"},
    {175, 74, "MOUSE BUTTON"}, {175, 90, "ESCAPE"},      {246, 37, "for Info"},
    {246, 45, "to move"},      {246, 53, "to select"},   {246, 74, "to select"},
    {210, 90, "to Quit at anytime"},
};

constexpr PlacedText InstructionsBody[] = {
    {171, 27, "You will be shown 20 slides"}, {171, 35, "at random, in fact a slide"},
    {171, 43, "may appear several times,"},   {171, 51, "this is normal and seems to"},
    {171, 59, "help the learning process."},  {171, 67, "It also means you can'"},
    {274, 67, "t use"},                       {171, 75, "elimination to arrive at an"},
    {171, 83, "answer. Select the identity"}, {171, 91, "which you think is correct."},
};

void setPanelColours(int16_t s) {
    setDacRegister(BodyColour, s, s, s);
    setDacRegister(HeadingColour, s, s, 60);
}

void fadeOut() {
    for (int16_t s = 0; s <= 57; s += 3) {
        setPanelColours(s);
        waitTicks(1);
    }
}

void fadeIn() {
    for (int16_t s = 60; s >= 2; s -= 2) {
        setPanelColours(s);
        waitTicks(1);
    }
}

// Heading and underline in the 8 by 14 set that the title panel or the
// cleared side panel left active, then the version line in the title box.
void drawHeading(const char* heading) {
    setDacRegister(BodyColour, 60, 60, 60); // invisible on the white panel until the fade
    setDacRegister(HeadingColour, 60, 60, 60);
    setTextColours(HeadingColour, Black);
    drawKernedText(192, 10, heading);
    drawCentredText(SidePanelCentre, 11, "_____________");
    setTextStyle(1, 0, 8);
    setTextColours(Black, Black);
    drawKernedText(24, 68, VersionLine);
}

void drawBody(const PlacedText* texts, size_t count) {
    for (size_t i = 0; i < count; ++i) drawSmallText(texts[i].x, texts[i].y, texts[i].text);
}

// The other panel, when it is up, fades and goes before this one is drawn.
void takeDown(int16_t& otherShown) {
    if (otherShown == 0) return;
    fadeOut();
    clearSidePanel();
    otherShown = 0;
}

} // namespace

void clearSidePanel() {
    fillBox(PanelWhite, SidePanelLeft, UpperPanelTop, UpperPanelRight, UpperPanelBottom);
    setTextStyle(1, 0, 14);
    setTextColours(Red, Black);
}

void showControlsPanel() {
    takeDown(instructionsShown);
    if (controlsShown != 0) return;
    drawHeading("  Controls");
    selectSmallFont(0);
    setTextColours(HeadingColour, Black);
    drawSmallCentredText(SidePanelCentre, 27, "Keyboard");
    drawSmallCentredText(SidePanelCentre, 64, "Mouse");
    setTextColours(BodyColour, Black);
    drawBody(ControlsBody, std::size(ControlsBody));
    fadeIn();
}

void showInstructionsPanel() {
    takeDown(controlsShown);
    if (instructionsShown != 0) return;
    drawHeading("Instructions");
    setTextColours(BodyColour, Black);
    selectSmallFont(0);
    drawBody(InstructionsBody, std::size(InstructionsBody));
    fadeIn();
}
