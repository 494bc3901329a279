// The manifest a quiz is made from: a title and 20 slides, each a picture,
// an answer name and up to six info lines. One keyword per line:
//   title TEXT      once, before the first slide
//   slide PATH      starts a slide; PATH is relative to the manifest's folder
//   name TEXT       the slide's answer name, once per slide
//   info [TEXT]     an info line of the slide (up to six; bare "info" is empty)
//   fit MODE        pad, crop or stretch: how this slide's picture is fitted,
//                   whatever the command line says
// A single space follows the keyword and the rest of the line is the text,
// as it stands. Blank lines and lines starting with '#' are skipped; a UTF-8
// byte-order mark before the first line is too.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "fit.h"

struct ManifestSlide {
    std::string picture; // as written in the manifest
    std::string name;
    std::vector<std::string> info;
    int line = 0;                // of the "slide" keyword
    bool pictureUsable = true;   // false when the path itself is a mistake
    std::optional<FitMode> fit;  // the slide's own "fit"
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

// Reads and checks the whole manifest; false when it has mistakes.
bool readManifest(const std::string& path, Manifest& manifest);
// A mistake found later (a picture), kept in line order with the others.
void addMistake(Manifest& manifest, int line, const std::string& why);
// "PATH:LINE: why", or "PATH: why" for the file as a whole.
std::string mistakeText(const Manifest& manifest, const ManifestMistake& mistake);

std::string picturePath(const Manifest& manifest, const ManifestSlide& slide);
std::string manifestText(const Manifest& manifest);
