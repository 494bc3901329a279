// Whether a quiz's texts fit the places the screens give them, measured with
// the screens' own character spacing and positions: a name on its button and
// in the result panel of a wrong answer, an info line in the side panel, the
// title in the title screen's box and in the title panel of the menu and the
// score screen. Each returns "" when the text fits everywhere it is shown,
// else how wide it is and how much room it has, e.g.
// "141 pixels wide, 97 fit on a button".
#pragma once

#include <string>

enum class QuizText { Title, Name, InfoLine };

std::string fitProblem(QuizText kind, const std::string& text);
