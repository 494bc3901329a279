/*
 * Words the mistakes in a quiz's texts, with an empty string meaning there is none. formMistake
 * covers emptiness, NUL bytes and unusable characters; textMistake and fieldMistake add the size
 * check after it, so a text with several mistakes reports one at a time. nameMistake looks at
 * spacing before either of them.
 */
#include "pipeline/text_check.h"

#include <cstdint>

#include "pipeline/text_rules.h"

namespace {

// The text's mistake but its size.
std::string formMistake(const std::string& what, const std::string& text) {
    if (text.empty()) return what + " is empty";
    // Printed, the text would stop at it: said before the text is shown.
    if (size_t nul = text.find('\0'); nul != std::string::npos)
        return what + " holds a NUL byte at position " + std::to_string(nul + 1);
    // SIZE_MAX lifts the length limit here, because sizeProblem reports the size separately.
    std::string problem = textProblem(text, SIZE_MAX);
    return problem.empty() ? "" : what + " \"" + text + "\": " + problem;
}

} // namespace

std::string textMistake(const std::string& what, const std::string& text, QuizText kind) {
    std::string mistake = formMistake(what, text);
    if (!mistake.empty()) return mistake;
    std::string problem = sizeProblem(kind, text);
    return problem.empty() ? "" : what + " \"" + text + "\": " + problem;
}

std::string fieldMistake(const std::string& what, const std::string& text, QuizText kind) {
    std::string mistake = formMistake(what, text);
    return mistake.empty() ? sizeProblem(kind, text) : mistake;
}

std::string nameMistake(const std::string& name, bool besideItsField) {
    std::string spacing = nameSpacingProblem(name);
    // An empty name is passed on, so that it is reported as empty and not as badly spaced.
    if (!name.empty() && !spacing.empty()) return "name \"" + name + "\": " + spacing;
    return besideItsField ? fieldMistake("name", name, QuizText::Name) : textMistake("name", name, QuizText::Name);
}

std::string takenNameMistake(const std::string& name, size_t other, bool otherComesFirst) {
    return "name \"" + name + "\" is " + (otherComesFirst ? "already" : "also") + " slide " + std::to_string(other) +
           "'s; names must differ";
}

// Indices count from 0 and the text from 1, so 0 and 2 give "slides 1 and 3".
std::string slideList(const std::vector<size_t>& indices) {
    std::string out = indices.size() == 1 ? "slide " : "slides ";
    for (size_t i = 0; i < indices.size(); ++i)
        out += (i == 0 ? "" : i + 1 == indices.size() ? " and " : ", ") + std::to_string(indices[i] + 1);
    return out;
}

std::string missingInfoWarning(const std::vector<size_t>& without, size_t slides) {
    if (without.empty() || without.size() >= slides) return "";
    // At least 1, since the check above returned when no slide has info. With 20 slides and only
    // index 3 lacking it, the text reads "give slide 4 info lines like the other 19".
    size_t with = slides - without.size();
    // What to do first, then why, in the words of the player's screen: its Info button, or F1 on the keyboard.
    return "give " + slideList(without) + " info lines like the other " + (with == 1 ? "one" : std::to_string(with)) +
           ", or no slide any: the Info button or F1 on " + (without.size() == 1 ? "it" : "them") +
           " shows an empty panel";
}
