// The maker page's calls that both of its modules answer: the page's (the
// quiz, its texts and files, maker_api.cpp) and the workers' (pictures to
// slides, slide_api.cpp). A returned text stays valid until the next call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "pipeline/fit.h"
#include "pipeline/picture_part.h"

// Hands the text to the page.
const char* give(std::string text);
// The fit the page numbers `fit`; false when there is none.
bool fitNamed(int fit, FitMode& mode);
// The part of a picture kept: turned by `turn` degrees clockwise, then
// cropped to `width` by `height` from (x, y) of the turned picture (`width`
// 0: not cropped).
PicturePart partOf(int turn, int x, int y, int width, int height);

extern "C" const char* lumora_picture_problem(double bytes, int width, int height);
extern "C" double lumora_pixel_limit();
