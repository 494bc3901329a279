/*
 * Reads, checks and applies the turn and crop of a slide's picture. The crop is always in pixels
 * of the turned picture, so partSize, partProblem and takePart all deal with the turn first.
 * partProblem should pass before takePart runs, because takePart copies rows without checking
 * bounds. readingGoal carries the same part to the reader of the picture, and partWarning judges
 * the kept size with the scales that fitPicture uses.
 */
#include "pipeline/picture_part.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Only the exact words match: "0" and "090" are refused, and `degrees` is then left alone.
bool turnNamed(const std::string& text, int& degrees) {
    for (int turn : {90, 180, 270})
        if (text == std::to_string(turn)) return degrees = turn, true;
    return false;
}

// Numbers are parted by exactly one space, with none before or after. `part` is written only once
// the whole text has passed, so a refused text leaves it unchanged.
bool cropNamed(const std::string& text, PicturePart& part) {
    int values[4] = {};
    size_t at = 0;
    for (int& value : values) {
        if (at > 0) {
            if (at >= text.size() || text[at] != ' ') return false;
            ++at;
        }
        size_t start = at;
        long long number = 0;
        // Six digits at most, so a value is no more than 999999 and fits an int; a seventh digit
        // is refused below.
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - start < 6)
            number = number * 10 + (text[at++] - '0');
        if (at == start || (at < text.size() && text[at] >= '0' && text[at] <= '9')) return false;
        value = static_cast<int>(number);
    }
    if (at != text.size() || values[2] == 0 || values[3] == 0) return false;
    part.cropped = true;
    part.x = values[0], part.y = values[1], part.width = values[2], part.height = values[3];
    return true;
}

std::string cropText(const PicturePart& part) {
    return std::to_string(part.x) + ' ' + std::to_string(part.y) + ' ' + std::to_string(part.width) + ' ' +
           std::to_string(part.height);
}

void partSize(int width, int height, const PicturePart& part, int& keptWidth, int& keptHeight) {
    // A quarter turn either way swaps the sides; a half turn does not.
    bool across = part.turn == 90 || part.turn == 270;
    keptWidth = across ? height : width, keptHeight = across ? width : height;
    if (part.cropped) keptWidth = part.width, keptHeight = part.height;
}

std::string partProblem(int width, int height, const PicturePart& part) {
    if (!part.cropped) return "";
    // A copy without the crop makes partSize give the turned picture's size. A 300 by 200 picture
    // turned by 90 is 200 by 300, so "50 0 200 100" is refused: 50 + 200 is over 200.
    PicturePart whole = part;
    whole.cropped = false;
    int turnedWidth = 0, turnedHeight = 0;
    partSize(width, height, whole, turnedWidth, turnedHeight);
    // Added in 64 bits so that a large offset and size cannot overflow.
    if (int64_t{part.x} + part.width <= turnedWidth && int64_t{part.y} + part.height <= turnedHeight) return "";
    return "crop " + cropText(part) + " reaches past the picture, which is " + std::to_string(turnedWidth) + " by " +
           std::to_string(turnedHeight) + " pixels" + (part.turn ? " once turned" : "") +
           ": give a crop within it (X + WIDTH at most " + std::to_string(turnedWidth) + ", Y + HEIGHT at most " +
           std::to_string(turnedHeight) + ")";
}

ShrinkGoal readingGoal(FitMode mode, const PicturePart& part) {
    ShrinkGoal goal = shrinkGoal(mode);
    // A goal without a size to shrink to goes back as it is, with neither turn nor crop.
    if (goal.across <= 0) return goal;
    goal.turn = part.turn;
    if (part.cropped) goal.partX = part.x, goal.partY = part.y, goal.partWidth = part.width, goal.partHeight = part.height;
    return goal;
}

void takePart(Picture& picture, const PicturePart& part) {
    if (part.turn == 0 && !part.cropped) return;
    // What the file says of its pixels' shape holds only for them as stored.
    picture.slidePixelShape = false;
    // The turn comes before the cut because x and y count from the turned picture's corner; `w`
    // below is likewise read after it.
    if (part.turn) turnUpright(picture, clockwiseOrientation(part.turn));
    // Its decoder may have kept only the crop as it read the picture.
    if (!part.cropped || picture.cropTaken) return;
    // Cut from the picture read whole: the crop is all there is of it.
    picture.fullWidth = picture.fullHeight = 0;
    size_t w = static_cast<size_t>(picture.width), row = static_cast<size_t>(part.width) * 3;
    // Rows move up in place: each lands at or before where it was read.
    for (size_t y = 0; y < static_cast<size_t>(part.height); ++y)
        std::memmove(&picture.rgb[y * row], &picture.rgb[((y + static_cast<size_t>(part.y)) * w + static_cast<size_t>(part.x)) * 3], row);
    picture.width = part.width, picture.height = part.height;
    // Shrinks the buffer only after the last row has moved, as rows are read from beyond the new
    // end.
    picture.rgb.resize(static_cast<size_t>(part.height) * row);
}

std::string partWarning(const std::string& quoted, int keptWidth, int keptHeight, FitMode mode, bool cropped) {
    // Raw is not scaled, and a size of 0 would divide by zero in windowScales.
    if (mode == FitMode::Raw || keptWidth <= 0 || keptHeight <= 0) return "";
    std::string what = (cropped ? "the crop of " + quoted : quoted) + " is " + std::to_string(keptWidth) + " by " +
                       std::to_string(keptHeight) + " pixels";
    double sx = 0, sy = 0;
    windowScales(keptWidth, keptHeight, sx, sy);
    // Pad scales by the lesser of the two, crop and stretch fill both ways.
    double enlarged = mode == FitMode::Pad ? std::min(sx, sy) : std::max(sx, sy);
    if (enlarged > 1) return what + ", smaller than a slide: it will look blurred";
    // One direction is filled wholly, so the ratio of the scales is the share of the area covered.
    // For 320 by 100 the scales are 0.5 and 1.2: 0.42 is filled and the message says 58% is black.
    double filled = std::min(sx, sy) / std::max(sx, sy); // of the window, under pad
    if (mode != FitMode::Pad || filled >= 0.5) return "";
    int empty = static_cast<int>(std::lround((1 - filled) * 100));
    return what + ": pad leaves " + std::to_string(empty) + "% of the slide black; crop would fill the slide";
}
