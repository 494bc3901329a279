/*
 * Words the complaint about a title, name or info line, quoting the text; spacing and characters
 * are judged before size, and the first problem found is the one returned.
 */
#include "text_check.h"

#include <cstdint>

#include "text_rules.h"

std::string textMistake(const std::string& what, const std::string& text, QuizText kind) {
    if (text.empty()) return what + " is empty";
    // SIZE_MAX switches the length test off here: length is left to sizeProblem, which also offers
    // a shorter text.
    std::string problem = textProblem(text, SIZE_MAX);
    if (!problem.empty()) return what + " \"" + text + "\": " + problem;
    problem = sizeProblem(kind, text);
    return problem.empty() ? "" : what + " \"" + text + "\" " + problem;
}

std::string nameMistake(const std::string& name) {
    std::string spacing = nameSpacingProblem(name);
    if (!name.empty() && !spacing.empty()) return "name \"" + name + "\": " + spacing;
    return textMistake("name", name, QuizText::Name);
}

std::string takenNameMistake(const std::string& name, size_t other, bool otherComesFirst) {
    return "name \"" + name + "\" is " + (otherComesFirst ? "already" : "also") + " slide " + std::to_string(other) +
           "'s; names must differ";
}
