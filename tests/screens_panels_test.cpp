// The Controls and Instructions panels in-process: what a switch costs, what
// it leaves, and that asking for the text already shown changes nothing.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "backends/headless/headless.h"
#include "gfx/video.h"
#include "platform/platform.h"
#include "screens/kit.h"
#include "screens/side_panels.h"
#include "shared/game_state.h"

namespace {

// At namespace scope because fontTable is left pointing into it after startMenu returns.
std::array<uint8_t, 1024> smallFont;

// A copy of the whole screen, not just the side panel, so later drawing cannot change what a test
// compares against. Register 90 fills bytes 0 to 2 and register 91 bytes 3 to 5.
struct Panel {
    std::vector<uint8_t> pixels;
    std::array<uint8_t, 6> registers; // 90 and 91
};

Panel panel() {
    Panel p;
    p.pixels.assign(platform::framebuffer(), platform::framebuffer() + platform::FramebufferBytes);
    platform::getDacRegister(90, p.registers.data());
    platform::getDacRegister(91, p.registers.data() + 3);
    return p;
}

// The division drops a part of a tick, so a result of 0 means less than one whole tick.
int64_t ticksTaken(void (*show)()) {
    int64_t before = headless::now();
    show();
    return (headless::now() - before) / headless::UnitsPerTick;
}

// Column 171 is the side panel's first, so this compares columns 0 to 170 over the full height.
bool sameLeftOfSidePanel(const Panel& a, const Panel& b) {
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 171; ++x)
            if (a.pixels[static_cast<size_t>(y * 320 + x)] != b.pixels[static_cast<size_t>(y * 320 + x)]) return false;
    return true;
}

void startMenu() {
    headless::start(true, 0);
    initGraphics();
    smallFont.fill(0xFF); // solid cells: every character shows
    fontTable = smallFont.data();
    // With neither text marked as shown, the first choice has nothing to fade out and takes 30
    // ticks instead of 50.
    controlsShown = instructionsShown = 0;
    drawTitlePanel();
}

// The menu sets the flag of the text it asked for once the call returns.
void chooseControls() {
    showControlsPanel();
    controlsShown = 1;
}
void chooseInstructions() {
    showInstructionsPanel();
    instructionsShown = 1;
}

TEST(SidePanels, SwitchFadesOutAndInAndRepeatsChangeNothing) {
    startMenu();
    EXPECT_EQ(ticksTaken(chooseControls), 30);
    Panel controls = panel();
    // Register 90 ends at 2, 2, 2 and register 91 at 2, 2, 60.
    const std::array<uint8_t, 6> shown = {2, 2, 2, 2, 2, 60};
    EXPECT_EQ(controls.registers, shown);

    EXPECT_EQ(ticksTaken(chooseControls), 0);
    EXPECT_EQ(panel().pixels, controls.pixels);
    EXPECT_EQ(panel().registers, shown);

    EXPECT_EQ(ticksTaken(chooseInstructions), 50); // 20 out, 30 in
    // chooseInstructions only raises its own flag, so it is showInstructionsPanel that lowers the
    // other one.
    EXPECT_EQ(controlsShown, 0);
    Panel instructions = panel();
    EXPECT_TRUE(instructions.pixels != controls.pixels);
    EXPECT_TRUE(sameLeftOfSidePanel(instructions, controls)); // the title box keeps its version line
    EXPECT_EQ(instructions.registers, shown);

    EXPECT_EQ(ticksTaken(chooseInstructions), 0);
    EXPECT_EQ(panel().pixels, instructions.pixels);

    EXPECT_EQ(ticksTaken(chooseControls), 50);
    EXPECT_EQ(instructionsShown, 0);
    EXPECT_EQ(panel().pixels, controls.pixels); // cleared and drawn again, exactly as before
}

TEST(SidePanels, TextsStayInsideTheSidePanelAndTheirRegisters) {
    // Each text gets a fresh menu, so the picture before it holds no trace of the other text.
    for (void (*show)() : {showControlsPanel, showInstructionsPanel}) {
        startMenu();
        Panel before = panel();
        show();
        Panel after = panel();
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 320; ++x) {
                size_t i = static_cast<size_t>(y * 320 + x);
                // Only pixels whose value changed are judged; one painted again in its old colour
                // passes unnoticed.
                if (after.pixels[i] == before.pixels[i]) continue;
                bool inSidePanel = x >= 171 && x <= 310 && y >= 5 && y <= 110;
                // Showing a text also writes the version line in the title box, in colour 0, so
                // that strip left of the side panel is allowed too.
                bool versionLine = after.pixels[i] == 0 && x >= 24 && x < 171 && y >= 68 && y < 76;
                EXPECT_TRUE((inSidePanel && (after.pixels[i] == 90 || after.pixels[i] == 91)) || versionLine)
                    << "pixel " << x << "," << y << " = " << int(after.pixels[i]);
                // Stops at the first bad pixel, which would otherwise be followed by a message for
                // every other one.
                if (HasFailure()) return;
            }
        }
    }
}

TEST(SidePanels, ClearSidePanelWhitensOnlyTheSidePanel) {
    startMenu();
    // Puts text in the panel first, so that there is something for the clearing to remove.
    chooseControls();
    clearSidePanel();
    for (int y = 5; y <= 110; ++y) {
        for (int x = 171; x <= 310; ++x) ASSERT_EQ(platform::framebuffer()[y * 320 + x], 15) << x << "," << y;
    }
    // Column 311 is the first one right of the panel, so a fill one column too wide would show
    // here.
    EXPECT_EQ(platform::framebuffer()[60 * 320 + 311], 0); // the mode's black beyond it
}

} // namespace
