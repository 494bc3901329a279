// The 20 answer names written on buttons 1 to 20, once the main menu is left.
#include "screens/answer_names.h"

#include "data/field_text.h"
#include "data/font_file.h"
#include "data/quiz_format.h"
#include "gfx/text_style.h"
#include "screens/colours.h"
#include "screens/kit.h"
#include "screens/layout.h"
#include "screens/text_placement.h"
#include "shared/game_state.h"

void showAnswerNames() {
    // The menu's Controls and Instructions labels go; button 21 keeps its own.
    fillBox(BoardGrey, 110, 185, 209, 193);
    fillBox(BoardGrey, 7, 185, 106, 193);
    setTextColours(Blue, Black);
    selectSmallFont(0);
    for (int16_t i = 0; i < static_cast<int16_t>(SlideCount); ++i) {
        char name[NameBytes + 1];
        copyFieldText(name, answerTable + i * NameBytes, NameBytes);
        drawSmallText(static_cast<int16_t>(ButtonWidth * (i % 3)), static_cast<int16_t>(AnswerNameTop + ButtonHeight * (i / 3)),
                      name);
    }
}
