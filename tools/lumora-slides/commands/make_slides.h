// The slides' pictures read, fitted and reduced to slide images side by side,
// one worker per core. A slide's result depends on its own picture alone, so
// the quiz comes out the same whatever the number of workers.
#pragma once

#include <string>
#include <vector>

#include "pipeline/fit.h"
#include "pipeline/picture_part.h"
#include "pipeline/slide_image.h"

struct SlideWork {
    std::string path;     // the picture file
    FitMode fit = FitMode::Pad;
    Dither dither = Dither::Auto;
    PicturePart part;     // turned and cropped before the fit
    std::string quoted;   // the picture as messages name it
    bool usable = true;   // false: the path is a mistake already, nothing to read
};

struct SlideOutcome {
    std::string error;    // why the picture cannot be used; empty when it can
    bool raw = false;     // the picture is taken as slide pixels, unchanged
    std::string warning;  // how the slide will look poor, or ""
    SlideImage image{};   // the slide, when it was fitted
};

// Reads a picture file (a ".shapes" drawing by its name, any other kind by
// its bytes), no larger than `goal` needs where its decoder can shrink it;
// on failure `error` says why, without the file name.
bool loadPicture(const std::string& path, Picture& picture, std::string& error, const ShrinkGoal& goal = {});

// One slide: reads the picture, takes its part, checks that its fit mode
// can take it, says whether it will look poor and,
// with `fitToo`, fits it to the slide window and makes its slide image. The
// picture is freed before it returns.
bool makeSlidePicture(const SlideWork& work, bool fitToo, SlideOutcome& outcome);

// Workers for the slides: one per core (or `wanted` when not 0), no more
// than there are slides, and no more than half the memory holds (or of
// ulimit -v) at what one worker may hold for the largest of them: its file
// and, read reduced, the reduced picture and the decoder's rows; read whole
// (fit raw, or where decodesReduced says its decoder holds it whole), a
// large photograph.
unsigned slideWorkers(const std::vector<SlideWork>& work, unsigned wanted = 0);

// Every slide through makeSlidePicture on `workers` threads; `outcomes` in
// the order of `work`.
void makeSlidePictures(const std::vector<SlideWork>& work, bool fitToo, unsigned workers,
                       std::vector<SlideOutcome>& outcomes);
