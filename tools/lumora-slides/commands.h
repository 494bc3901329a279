// The three commands of lumora-slides; each returns the process status.
#pragma once

#include <string>

#include "fit.h"

int makeQuiz(const std::string& manifestPath, const std::string& outPath, FitMode fit);
int checkQuiz(const std::string& path);
int exportQuiz(const std::string& path, const std::string& directory);
