// The part of a picture a slide shows: the picture turned clockwise by
// quarter turns, then cut to a rectangle of the turned picture's pixels.
// The manifest says it with "turn" and "crop" lines, the maker page with a
// card's turn buttons and frame; both come here, before the fit.
#pragma once

#include <string>

#include "picture/picture.h"
#include "pipeline/fit.h"

struct PicturePart {
    int turn = 0; // degrees clockwise: 0, 90, 180 or 270
    bool cropped = false;
    int x = 0, y = 0, width = 0, height = 0; // of the turned picture
};

// "90", "180" or "270"; false for anything else.
bool turnNamed(const std::string& text, int& degrees);
// "X Y W H": four whole numbers, W and H above 0; false for anything else.
bool cropNamed(const std::string& text, PicturePart& part);
// The crop's words in a manifest: "X Y W H".
std::string cropText(const PicturePart& part);

// The size of the picture once turned and cropped.
void partSize(int width, int height, const PicturePart& part, int& keptWidth, int& keptHeight);
// "" when the crop lies within the picture of `width` by `height` (as
// stored, before the turn), else why not.
std::string partProblem(int width, int height, const PicturePart& part);
// The size a picture is read at for its fit and part: no smaller than the
// fit needs (shrinkGoal) for the part it keeps, the crop in the picture's
// full-size pixels.
ShrinkGoal readingGoal(FitMode mode, const PicturePart& part);

// Turns and crops the picture (partProblem must be ""); a picture whose
// decoder kept only the crop (cropTaken) is only turned.
void takePart(Picture& picture, const PicturePart& part);

// What a slide of the kept part will look like that its maker would want to
// know, or "": a part the fit must enlarge looks blurred, and one that pad
// leaves more than half black is better cropped. `quoted` is the picture's
// name as messages quote it.
std::string partWarning(const std::string& quoted, int keptWidth, int keptHeight, FitMode mode, bool cropped);
