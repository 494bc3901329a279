// The slide file's title as a terminated text, for the screens that show it.
#pragma once

#include "data/quiz_format.h"

struct SlideTitleText {
    char text[TitleBytes + 1];
};

SlideTitleText slideTitleText();
