#include "screens/slide_title.h"

#include "data/field_text.h"
#include "data/quiz_format.h"
#include "shared/game_state.h"

// The title field may fill all its 30 bytes; it is shown cut at the field's end.
SlideTitleText slideTitleText() {
    SlideTitleText title{};
    if (slideTitle != nullptr) copyFieldText(title.text, slideTitle, TitleBytes);
    return title;
}
