// Whether a quiz's texts fit the places the screens give them, measured with
// the screens' own character spacing and positions: a name on its button and
// in the result panel of a wrong answer, an info line in the side panel, the
// title in the title screen's box and in the title panel of the menu and the
// score screen. Each returns "" when the text fits everywhere it is shown,
// else how wide it is and how much room it has, e.g.
// "141 pixels wide, 97 fit on a button". Texts are UTF-8 of the code page's
// characters (data/code_page.h), each a byte and a glyph on the screen.
#pragma once

#include <string>

enum class QuizText { Title, Name, InfoLine };

std::string fitProblem(QuizText kind, const std::string& text);

// "" when the text fits both its field and every place it is shown, else
// what to shorten it to, the longest beginning that fits (whole words where
// it can), then the measures of what is wrong, e.g. "too long for a button:
// "Old wooden pier at" fits (141 pixels wide, 97 fit)".
std::string sizeProblem(QuizText kind, const std::string& text);

// The longest beginning of `text` that fits, whole words where it can.
std::string fittingBeginning(QuizText kind, const std::string& text);
