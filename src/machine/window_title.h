// The title the window bar or the browser's tab shows for a quiz.
#pragma once

#include <string>

namespace machine {

// "Lumora - " and the quiz's title (UTF-8), control bytes as '?', trailing
// spaces dropped; "Lumora" alone when the title is empty.
std::string windowTitleFor(const char* quizTitle);

} // namespace machine
