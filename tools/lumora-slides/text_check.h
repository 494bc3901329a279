// A quiz's texts checked as a maker types them, in the words lumora-slides
// uses for every front end: the manifest reader, new and the maker page.
#pragma once

#include <string>

#include "text_fit.h"

// "" when a title, name or info line may stand in a quiz, else the mistake,
// e.g. "name \"Zürich\": \"ü\" is not in the font; write \"Zurich\"".
// `what` is "title", "name" or "info line".
std::string textMistake(const std::string& what, const std::string& text, QuizText kind);

// An answer name's mistake: its spacing (a space the board cannot show),
// then textMistake.
std::string nameMistake(const std::string& name);

// A name the board would show alike with slide `other`'s (numbered from 1):
// the later of the two is "already" the other's, the earlier "also".
std::string takenNameMistake(const std::string& name, size_t other, bool otherComesFirst);
