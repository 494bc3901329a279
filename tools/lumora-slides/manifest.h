// The manifest a quiz is made from: a title and 20 slides, each a picture,
// an answer name and up to six info lines. One keyword per line:
//   title TEXT      once, before the first slide
//   slide PATH      starts a slide; PATH is relative to the manifest's folder
//   name TEXT       the slide's answer name, once per slide
//   info [TEXT]     an info line of the slide (up to six; bare "info" is empty)
// A single space follows the keyword and the rest of the line is the text,
// as it stands. Blank lines and lines starting with '#' are skipped.
#pragma once

#include <string>
#include <vector>

struct ManifestSlide {
    std::string picture; // as written in the manifest
    std::string name;
    std::vector<std::string> info;
    int line = 0; // of the "slide" keyword
};

struct Manifest {
    std::string path;
    std::string folder; // pictures are relative to this
    std::string title;
    std::vector<ManifestSlide> slides;
    bool hasInfo = false; // any "info" line: an info file is written
};

// Reads and checks the manifest; on failure `error` reads "PATH:LINE: why".
bool readManifest(const std::string& path, Manifest& manifest, std::string& error);
std::string picturePath(const Manifest& manifest, const ManifestSlide& slide);
std::string manifestText(const Manifest& manifest);
