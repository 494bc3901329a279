// The maker page's calls that both of its modules answer: the page's (the
// quiz, its texts and files, maker_api.cpp) and the workers' (pictures to
// slides, slide_api.cpp). A returned text stays valid until the next call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "picture/picture_kinds.h"
#include "pipeline/fit.h"
#include "pipeline/picture_part.h"

// What a worker holds for each pixel of a picture it decodes whole: the
// decoder's samples (four a pixel for CMYK) or the browser's bitmap, the
// upright picture and the band or the turned copy beside it.
constexpr double WholePixelBytes = 10;

// Hands the text to the page.
const char* give(std::string text);
// The fit the page numbers `fit`; false when there is none.
bool fitNamed(int fit, FitMode& mode);
// The part of a picture kept: turned by `turn` degrees clockwise, then
// cropped to `width` by `height` from (x, y) of the turned picture (`width`
// 0: not cropped).
PicturePart partOf(int turn, int x, int y, int width, int height);
// The kinds of picture the workers' module decodes itself, with the tool's
// decoders, so that orientation, colour profiles and shrinking are the
// tool's; the browser decodes the others.
bool moduleDecodes(PictureKind kind);
uint32_t bigEndian(const uint8_t* p, int bytes);
uint32_t littleEndian(const uint8_t* p, int bytes);

extern "C" const char* lumora_picture_problem(double bytes, int width, int height);
