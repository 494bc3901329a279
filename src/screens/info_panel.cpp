// The info panel: the current slide's six lines from the info file, centred
// in the side panel beside the slide, or a notice when there is no info file.
#include "screens/info_panel.h"

#include <string>

#include "data/field_text.h"
#include "data/font_file.h"
#include "data/quiz_format.h"
#include "gfx/text_style.h"
#include "platform/platform.h"
#include "screens/colours.h"
#include "screens/layout.h"
#include "screens/text_placement.h"
#include "shared/game_state.h"

void showInfoPanel() {
    setTextColours(Red, Black);
    selectSmallFont(0);
    if (noInfo == 1) {
        drawSmallCentredText(SidePanelCentre, NoInfoNoticeTop, NoInfoNotice);
        platform::say(NoInfoNotice);
        return;
    }
    int16_t slide = currentSlide;
    if (slide < 0 || slide >= static_cast<int16_t>(SlideCount)) slide = 0;
    const uint8_t* text = infoSet + static_cast<uint32_t>(slide) * InfoTextBytes;
    std::string spoken; // the lines read as one text, a line to a sentence
    for (uint32_t k = 0; k < InfoLines; ++k) {
        char line[InfoLineBytes + 1];
        copyFieldText(line, text + k * InfoLineBytes, InfoLineBytes); // a full slot is shown cut at its end
        drawSmallCentredText(SidePanelCentre, static_cast<int16_t>(InfoLineTop + InfoLinePitch * k), line);
        spoken += (spoken.empty() ? "" : "\n") + std::string(line);
    }
    platform::say(spoken.c_str());
}
