// The manifest a quiz is made from: a title and 20 slides, each a picture,
// an answer name and up to six info lines. One keyword per line:
//   title TEXT      once, before the first slide
//   slide PATH      starts a slide; PATH is relative to the manifest's folder
//   name TEXT       the slide's answer name, once per slide
//   info [TEXT]     an info line of the slide (up to six; bare "info" is empty)
//   fit MODE        pad, crop or stretch: how this slide's picture is fitted,
//                   whatever the command line says; raw: it is 160 by 100
//                   slide pixels, taken unchanged
//   turn DEGREES    90, 180 or 270: the picture is turned clockwise first
//   crop X Y W H    the part of the (turned) picture kept, in its pixels:
//                   W by H from X across and Y down
//   dither MODE     auto, on or off: how this slide's photograph spreads the
//                   error of its 240 colours, whatever the command line says
// A single space follows the keyword and the rest of the line is the text,
// as it stands. Blank lines and lines starting with '#' are skipped; a UTF-8
// byte-order mark before the first line is too.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pipeline/dither.h"
#include "pipeline/fit.h"
#include "pipeline/picture_part.h"
#include "pipeline/text_check.h"
#include "pipeline/text_fit.h"

struct ManifestSlide {
    std::string picture; // as written in the manifest
    std::string name;
    std::vector<std::string> info;
    int line = 0;                // of the "slide" keyword
    bool pictureUsable = true;   // false when the path itself is a mistake
    std::optional<FitMode> fit;  // the slide's own "fit"
    std::optional<Dither> dither; // the slide's own "dither"
    PicturePart part;            // its "turn" and "crop"
};

// One mistake: the line it is on (0: the file as a whole) and why.
struct ManifestMistake {
    int line = 0;
    std::string why;
};

struct Manifest {
    std::string path;
    std::string folder; // pictures are relative to this
    std::string title;
    std::vector<ManifestSlide> slides;
    bool hasInfo = false; // any "info" line: an info file is written
    std::vector<ManifestMistake> mistakes; // in line order
};

// A manifest is a few KiB; a larger file is refused before it is read.
constexpr size_t MaxManifestBytes = 1 << 20;
// Mistakes shown at most; the count of the others follows.
constexpr size_t MistakesShown = 50;

// Reads and checks the whole manifest; false when it has mistakes. A file
// that is not UTF-8 (UTF-16 as Notepad saves "Unicode", Windows-1252) is one
// mistake that says what it seems to be and to save it as UTF-8.
bool readManifest(const std::string& path, Manifest& manifest);
// A mistake found later (a picture), kept in line order with the others.
void addMistake(Manifest& manifest, int line, const std::string& why);
// "\"PATH\" line LINE: why", or "\"PATH\": why" for the file as a whole.
std::string mistakeText(const Manifest& manifest, const ManifestMistake& mistake);
// The first mistakes, then how many more there are, as lines.
std::vector<std::string> shownMistakes(const Manifest& manifest);
// The same on standard error.
void printMistakes(const Manifest& manifest);
// A picture that cannot be read: its quoted path and why; a path that exists
// but for letter case or a slip of a letter or two gets
// `did you mean "photos/kite.jpg"?`.
std::string pictureMistake(const Manifest& manifest, const ManifestSlide& slide, const std::string& error);

// What a sound manifest still does that players would notice: some slides
// with info text and others without (Info or F1 shows them an empty panel).
std::vector<std::string> manifestWarnings(const Manifest& manifest);

std::string picturePath(const Manifest& manifest, const ManifestSlide& slide);
std::string manifestText(const Manifest& manifest);
