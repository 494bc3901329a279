// Reading a picture no larger than its slide needs: the rule for how small
// a decoder may make it, and the reducer that decoders reading rows one at a
// time feed, so that a large photograph is never held whole at full size.
#pragma once

#include <cstdint>
#include <vector>

#include "picture/picture.h"

// Whether a picture (or the goal's part of it) decoded at `width` by
// `height` (as stored, before the `orientation` its EXIF block gives) still
// has the pixels `goal` asks for once upright and turned as the part says.
// An empty goal asks for every pixel: no smaller size meets it.
bool meetsShrinkGoal(int width, int height, int orientation, const ShrinkGoal& goal);

// The rectangle of the stored picture that the goal's part keeps, at x, y,
// `keptWidth` by `keptHeight`; false, with the whole picture, when the goal
// has no part or its rectangle does not lie within the picture (which the
// slide then refuses, read whole).
bool partRegion(int width, int height, int orientation, const ShrinkGoal& goal, int& x, int& y, int& keptWidth,
                int& keptHeight);

// The size a picture read row by row is reduced to: the same fraction of
// each side of the part it keeps (partRegion), a half, a quarter, an eighth
// and so on (rounded up), the smallest that meets the goal.
void reducedSize(int width, int height, int orientation, const ShrinkGoal& goal, int& reducedWidth,
                 int& reducedHeight);

// Takes a picture's rows, top to bottom, and makes `picture` of the reduced
// size from them: each of its pixels the average, in linear light, of the
// part of the picture it covers, so that the slide looks as when fitted
// from every pixel. At the picture's own size the rows are kept unchanged.
// Rows are laid on black first, as layOnBlack does: alpha is weighed in the
// file's stored values, as in the whole picture. A decoder uses it the same
// way whatever its kind: startShrinking with the header's size, the EXIF
// orientation and the goal, shrinkRow for each row as it is decoded (a
// TIFF's strips or tiles as rows, say), then its colour profile and the
// EXIF turn on the reduced picture, as for one read whole.
struct RowShrinker {
    Picture* picture = nullptr;
    int rows = 0, rowsSeen = 0;               // of the picture, all fed
    int left = 0, top = 0, width = 0, height = 0; // the part of them kept
    int rowsIn = 0, rowsOut = 0;
    std::vector<uint32_t> column;              // each column's first reduced column
    std::vector<uint32_t> columnShare;         // its part of it, in 1/reduced width of a pixel
    std::vector<uint8_t> onBlack;              // the row fed, laid on black
    std::vector<uint64_t> rowSum, sum, nextSum; // linear light, weighed by the parts
};

// Readies `shrinker` for rows of `width` by `height` into `picture`, which
// becomes `reducedWidth` by `reducedHeight` (at most the picture's size).
void startShrinking(RowShrinker& shrinker, int width, int height, int reducedWidth, int reducedHeight,
                    Picture& picture);
// The same for the goal, as reducedSize has it: only the goal's part is
// kept where it has one (picture.cropTaken).
void startShrinking(RowShrinker& shrinker, int width, int height, int orientation, const ShrinkGoal& goal,
                    Picture& picture);

// The next row: `width` pixels of `channels` bytes (grey, grey and alpha,
// RGB or RGBA). Rows past the picture's height are ignored.
void shrinkRow(RowShrinker& shrinker, const uint8_t* pixels, int channels);

// Whether every row has been fed.
bool shrinkingDone(const RowShrinker& shrinker);

// The same picture as RowShrinker makes, from pixels fed in any order: a
// row's pixels at a step apart, as an interlaced PNG's passes give them.
// Every reduced pixel's sum is kept to the end, in whole numbers, so the
// order they are added in makes no difference to a byte.
struct PixelShrinker {
    Picture* picture = nullptr;
    int left = 0, top = 0, width = 0, height = 0; // the part of the picture kept
    std::vector<uint32_t> column, columnShare;    // as RowShrinker's
    std::vector<uint64_t> sum;                    // of each reduced pixel, linear light
};

// Readies `shrinker` for the pixels of a picture of `width` by `height`
// into `picture`, reduced for the goal as startShrinking does.
void startShrinkingPixels(PixelShrinker& shrinker, int width, int height, int orientation, const ShrinkGoal& goal,
                          Picture& picture);

// The pixels of row `y` at x = firstX, firstX + step and so on, each
// `channels` bytes, taken from `row`, which holds the whole row.
void shrinkPixels(PixelShrinker& shrinker, int y, const uint8_t* row, int channels, int firstX, int step);

// Writes the reduced picture once every pixel has been fed.
void finishShrinkingPixels(PixelShrinker& shrinker);
