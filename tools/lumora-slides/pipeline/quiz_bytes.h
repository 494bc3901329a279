// A quiz's two files as bytes: filled field by field, as make writes them
// and the maker page saves them. A text goes into its field only when it
// differs from what the field holds, so a quiz opened and saved unchanged
// keeps every byte, even past a field's terminator.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pipeline/slide_image.h"

struct QuizBytes {
    std::vector<uint8_t> slides; // the slide file
    std::vector<uint8_t> info;   // the info file
};

// An empty quiz: the magic, and zeros.
void startQuiz(QuizBytes& quiz);
void putTitle(QuizBytes& quiz, const std::string& title);
void putSlide(QuizBytes& quiz, size_t slide, const SlideImage& image);
void putName(QuizBytes& quiz, size_t slide, const std::string& name);
void putInfoLine(QuizBytes& quiz, size_t slide, size_t line, const std::string& text);
// Whether any info line holds text: only then is the info file written.
bool hasInfoText(const QuizBytes& quiz);

// Takes a slide file and its info file (empty when there is none) as they
// are; "" when they are a quiz, else why not.
std::string openQuiz(const std::vector<uint8_t>& slides, const std::vector<uint8_t>& info, QuizBytes& quiz);
std::string titleOf(const QuizBytes& quiz);
void slideOf(const QuizBytes& quiz, size_t slide, SlideImage& image);
std::string nameOf(const QuizBytes& quiz, size_t slide);
std::string infoLineOf(const QuizBytes& quiz, size_t slide, size_t line);

// The slide file's name from the title: letters and digits kept, anything
// else a single '_' (ASCII only, safe on every system), "QUIZ" when nothing
// is left, then ".LUM".
std::string quizFileName(const std::string& title);
