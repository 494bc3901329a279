// The commands of lumora-slides; each returns the process status.
#pragma once

#include <string>

#include "pipeline/dither.h"
#include "pipeline/fit.h"

struct MakeOptions {
    FitMode fit = FitMode::Pad;
    Dither dither = Dither::Auto; // for slides without their own "dither" line
    bool strict = false; // a warning is an error: nothing is written
    bool force = false;  // an existing file of another kind, or read-only, may be replaced
    unsigned jobs = 0;   // pictures read at once; 0 for one per core
};

int makeQuiz(const std::string& manifestPath, const std::string& outPath, const MakeOptions& options);
int checkQuiz(const std::string& path, bool strict = false);
// check of a manifest: every mistake make would find, and which slides are
// taken as slide pixels; nothing is written.
int checkManifest(const std::string& manifestPath, bool strict = false);
int exportQuiz(const std::string& path, const std::string& directory, bool force = false);
// One HTML file that plays the quiz; an empty `playerDir` finds the player
// (program_files.h).
int pageQuiz(const std::string& quizPath, const std::string& outPath, std::string playerDir, bool force = false);
// A manifest to edit from a folder of pictures; without a title, the folder's name.
int newManifest(const std::string& folder, const std::string& outPath, const std::string* title, bool force);
// A picture of the whole quiz as players see it.
int sheetQuiz(const std::string& quizPath, const std::string& outPath, bool force = false);
