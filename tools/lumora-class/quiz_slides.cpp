/*
 * Checks a slide file's bytes and takes from them the title, the names and the pictures of a class
 * game. loadClassQuiz() reads a named file and hands what it read to openClassQuiz(), which does
 * the checking. The texts are copied out once; slidePixels() and slideColours() look into the kept
 * bytes at each call, so they need a quiz that has opened.
 */
#include "quiz_slides.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "data/field_text.h"
#include "data/slide_file.h"
#include "platform/colour.h"
#include "shared/shown_text.h"

std::string loadClassQuiz(const std::string& path, ClassQuiz& quiz) {
    // A folder would read as no bytes, a FIFO would hold the start up.
    std::error_code code;
    auto kind = std::filesystem::status(path, code).type();
    if (kind == std::filesystem::file_type::directory)
        return quotedPath(path) + ": it is a folder, not a slide file; name a quiz made with lumora-slides make";
    // A status error, as for a missing path, passes by here, and the failed opening below words
    // the refusal.
    if (!code && kind != std::filesystem::file_type::regular)
        return quotedPath(path) + ": it is not a regular file; name a quiz made with lumora-slides make";
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::string(SlideFileNotFoundText) + ": " + quotedPath(path) + "; name a quiz made with lumora-slides make";
    std::vector<uint8_t> bytes;
    // A slide file has one size; reading stops just past it, whatever was named.
    bytes.resize(SlideFileBytes + 1);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Cut to the count really read, since openClassQuiz() judges by size: one byte over already
    // means too long.
    bytes.resize(static_cast<size_t>(in.gcount()));
    std::string why = openClassQuiz(std::move(bytes), quiz);
    quiz.path = path;
    if (!why.empty()) return quotedPath(path) + ": " + why;
    return "";
}

std::string openClassQuiz(std::vector<uint8_t> bytes, ClassQuiz& quiz) {
    if (bytes.size() < MagicBytes || std::memcmp(bytes.data(), SlideMagic, MagicBytes) != 0)
        return std::string(NotASlideFileText) + "; quizzes are made with lumora-slides make";
    if (bytes.size() != SlideFileBytes)
        return "the slide file is truncated or too long (" + std::to_string(bytes.size()) + " bytes, a quiz has " +
               std::to_string(SlideFileBytes) + "); make it again with lumora-slides make";
    // Nothing is stored before both checks pass, so refused bytes leave the quiz's earlier bytes
    // and texts alone.
    quiz.bytes = std::move(bytes);
    quiz.title = readField(quiz.bytes.data() + TitleOffset, TitleBytes).text;
    for (size_t i = 0; i < SlideCount; ++i)
        quiz.names[i] = readField(quiz.bytes.data() + recordOffset(i) + SlideNameOffset, NameBytes).text;
    return "";
}

// The pointer leads into quiz.bytes and lasts only as long as they do; `slide` must be below
// SlideCount.
const uint8_t* slidePixels(const ClassQuiz& quiz, size_t slide) {
    return quiz.bytes.data() + recordOffset(slide) + SlideImageOffset;
}

std::array<uint8_t, 768> slideColours(const ClassQuiz& quiz, size_t slide) {
    std::array<uint8_t, 768> colours{};
    const uint8_t* dac = quiz.bytes.data() + recordOffset(slide);
    // The record opens with its palette, three bytes a colour: entry 2 is bytes 6, 7 and 8.
    for (size_t i = 0; i < colours.size(); ++i) colours[i] = platform::widenComponent(dac[i]);
    return colours;
}

