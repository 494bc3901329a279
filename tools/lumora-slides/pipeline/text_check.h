// A quiz's texts checked as a maker types them, in the words lumora-slides
// uses for every front end: the manifest reader, new and the maker page.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "data/quiz_format.h"
#include "pipeline/text_fit.h"

// "" when a title, name or info line may stand in a quiz, else the mistake,
// e.g. "name \"Zoë 🐶\": \"🐶\" is not a letter Lumora can show (emoji and
// other scripts are not in its fonts); write \"Zoë\"".
// `what` is "title", "name" or "info line".
std::string textMistake(const std::string& what, const std::string& text, QuizText kind);

// The same mistake as said beside the text's own field, where the text is in
// view: a text too long says first what fits ("too long for a button: \"Old
// wooden pier at\" fits (141 pixels wide, 97 fit)"), without quoting the
// whole text again.
std::string fieldMistake(const std::string& what, const std::string& text, QuizText kind);

// An answer name's mistake: its spacing (a space the board cannot show),
// then textMistake (or fieldMistake, beside its field).
std::string nameMistake(const std::string& name, bool besideItsField = false);

// A name the board would show alike with slide `other`'s (numbered from 1):
// the later of the two is "already" the other's, the earlier "also".
std::string takenNameMistake(const std::string& name, size_t other, bool otherComesFirst);

// "slide 4", "slides 4 and 9", "slides 4, 9 and 12", from slide indices.
std::string slideList(const std::vector<size_t>& indices);

// The warning for the slides (indices) of a quiz of `slides` that have no
// info text while others have some (Info or F1 on them shows an empty panel); ""
// when none or all of them lack it. The maker page asks it while the quiz
// still has fewer slides.
std::string missingInfoWarning(const std::vector<size_t>& without, size_t slides = SlideCount);
