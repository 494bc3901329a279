// The commands of lumora-slides; each returns the process status.
#pragma once

#include <string>

#include "fit.h"

int makeQuiz(const std::string& manifestPath, const std::string& outPath, FitMode fit);
int checkQuiz(const std::string& path);
int exportQuiz(const std::string& path, const std::string& directory);
// One HTML file that plays the quiz; an empty `playerDir` is the web build's.
int pageQuiz(const std::string& quizPath, const std::string& outPath, std::string playerDir);
