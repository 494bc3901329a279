/*
 * Keeps a quiz as two byte vectors and reads or writes its title, names, info lines and pictures
 * at fixed offsets in them. startQuiz or a successful openQuiz has to come first, since it gives
 * both vectors the full size that the other functions index into without checking. Texts go
 * through putText and textAt, which convert between UTF-8 and the code page. With a slide or line
 * number out of range, a put changes nothing and a text getter returns an empty string.
 */
#include "pipeline/quiz_bytes.h"

#include <algorithm>
#include <cstring>

#include "data/code_page.h"
#include "data/field_text.h"
#include "data/quiz_format.h"
#include "pipeline/ascii_spelling.h"

namespace {

// Texts come and go as UTF-8; the fields hold the code page's bytes.
void putText(std::vector<uint8_t>& bytes, size_t at, size_t fieldBytes, const std::string& utf8Text) {
    std::string text = codePageText(utf8Text);
    uint8_t* field = bytes.data() + at;
    if (readField(field, fieldBytes).text == text) return;
    // Clears the whole field first, so a shorter text leaves no tail of the longer one it
    // replaces.
    std::memset(field, 0, fieldBytes);
    // At most fieldBytes - 1 bytes are copied, so the last byte stays 0 and ends the text: 30
    // bytes put into a 20-byte field keep their first 19.
    std::memcpy(field, text.data(), std::min(text.size(), fieldBytes - 1));
}

std::string textAt(const std::vector<uint8_t>& bytes, size_t at, size_t fieldBytes) {
    return codePageToUtf8(readField(bytes.data() + at, fieldBytes).text);
}

} // namespace

void startQuiz(QuizBytes& quiz) {
    quiz.slides.assign(SlideFileBytes, 0);
    quiz.info.assign(InfoSetBytes, 0);
    std::memcpy(quiz.slides.data(), SlideMagic, MagicBytes);
}

void putTitle(QuizBytes& quiz, const std::string& title) { putText(quiz.slides, TitleOffset, TitleBytes, title); }

void putSlide(QuizBytes& quiz, size_t slide, const SlideImage& image) {
    if (slide >= SlideCount) return;
    uint8_t* record = quiz.slides.data() + recordOffset(slide);
    std::memcpy(record, image.palette, sizeof image.palette);
    std::memcpy(record + SlideImageOffset, image.image, sizeof image.image);
}

void putName(QuizBytes& quiz, size_t slide, const std::string& name) {
    if (slide < SlideCount) putText(quiz.slides, recordOffset(slide) + SlideNameOffset, NameBytes, name);
}

void putInfoLine(QuizBytes& quiz, size_t slide, size_t line, const std::string& text) {
    if (slide < SlideCount && line < InfoLines) putText(quiz.info, infoLineOffset(slide, line), InfoLineBytes, text);
}

bool hasInfoText(const QuizBytes& quiz) {
    for (size_t slide = 0; slide < SlideCount; ++slide)
        for (size_t line = 0; line < InfoLines; ++line)
            if (!infoLineOf(quiz, slide, line).empty()) return true;
    return false;
}

std::string openQuiz(const std::vector<uint8_t>& slides, const std::vector<uint8_t>& info, QuizBytes& quiz) {
    // The size is tested before the magic, so memcmp has enough bytes to read. Both files are
    // checked before anything is assigned, so a refused quiz leaves the caller's as it was.
    if (slides.size() != SlideFileBytes || std::memcmp(slides.data(), SlideMagic, MagicBytes) != 0)
        return "it is not a slide file (a slide file is " + std::to_string(SlideFileBytes) + " bytes and begins with LOAR)";
    if (!info.empty() && info.size() != InfoSetBytes)
        return "its info file is " + std::to_string(info.size()) + " bytes; an info file is " + std::to_string(InfoSetBytes);
    quiz.slides = slides;
    // Zeros stand in for an absent info file, so putInfoLine still has its bytes to write into.
    quiz.info = info.empty() ? std::vector<uint8_t>(InfoSetBytes, 0) : info;
    return "";
}

std::string titleOf(const QuizBytes& quiz) { return textAt(quiz.slides, TitleOffset, TitleBytes); }

void slideOf(const QuizBytes& quiz, size_t slide, SlideImage& image) {
    // The caller's image keeps what it held.
    if (slide >= SlideCount) return;
    const uint8_t* record = quiz.slides.data() + recordOffset(slide);
    std::memcpy(image.palette, record, sizeof image.palette);
    std::memcpy(image.image, record + SlideImageOffset, sizeof image.image);
}

std::string nameOf(const QuizBytes& quiz, size_t slide) {
    return slide < SlideCount ? textAt(quiz.slides, recordOffset(slide) + SlideNameOffset, NameBytes) : "";
}

std::string infoLineOf(const QuizBytes& quiz, size_t slide, size_t line) {
    return slide < SlideCount && line < InfoLines ? textAt(quiz.info, infoLineOffset(slide, line), InfoLineBytes) : "";
}

// An underscore is added only after a kept character and trailing ones are dropped: "Old  pier!"
// gives "Old_pier.LUM", and "!!!" gives "QUIZ.LUM".
std::string quizFileName(const std::string& title) {
    std::string name;
    for (char c : plainSpelling(title)) {
        bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (kept) name += c;
        else if (!name.empty() && name.back() != '_') name += '_';
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    return (name.empty() ? "QUIZ" : name) + ".LUM";
}
