/*
 * Reads a manifest line by line into a Manifest, gathering mistakes instead of stopping at the
 * first, and writes a Manifest back as text. readManifest splits each line into a keyword and its
 * text and gives them to Reader::keyword, which fills in the title or the latest slide;
 * Reader::finish then reports what never came. Mistakes go through addMistake, which keeps them in
 * line order even when they are found late.
 */
#include "manifest.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/quiz_format.h"
#include "text_fit.h"
#include "text_rules.h"

namespace {

// The two vectors grow together with manifest.slides, one entry for each slide, so a slide's index
// serves all three.
struct Reader {
    Manifest& manifest;
    int line = 0;
    int titleLine = 0;
    std::vector<int> nameLines; // per slide: its "name" line, or 0
    std::vector<int> fitLines;  // per slide: its "fit" line, or 0

    // Without `at` the mistake belongs to the line being read; finish gives a slide's own line
    // instead.
    void fail(const std::string& why, int at = 0) { addMistake(manifest, at ? at : line, why); }
    // Reports the text's first mistake; true when it has none.
    bool checkText(const std::string& what, const std::string& text, size_t max, QuizText kind) {
        if (text.empty()) return fail(what + " is empty"), false;
        std::string problem = textProblem(text, max);
        if (problem.empty()) problem = fitProblem(kind, text);
        if (!problem.empty()) fail(what + " \"" + text + "\": " + problem);
        return problem.empty();
    }
    void keyword(const std::string& word, const std::string& text);
    void name(ManifestSlide& slide, const std::string& text);
    void finish();
};

// Needs a slide to belong to, which keyword has checked.
void Reader::name(ManifestSlide& slide, const std::string& text) {
    size_t index = manifest.slides.size() - 1;
    if (nameLines[index])
        return fail("a second name for slide " + std::to_string(index + 1) + " (the first is on line " +
                    std::to_string(nameLines[index]) + ")");
    // Noted before the text is checked, so that a refused name still counts as given and finish
    // does not also report it as absent.
    nameLines[index] = line;
    std::string spacing = nameSpacingProblem(text);
    if (!text.empty() && !spacing.empty()) return fail("name \"" + text + "\": " + spacing);
    if (!checkText("name", text, NameTextMax, QuizText::Name)) return;
    // Refused names were left empty and are passed over, so only names that were accepted can
    // clash.
    for (size_t i = 0; i < index; ++i)
        if (!manifest.slides[i].name.empty() && sameOnTheBoard(manifest.slides[i].name, text))
            return fail("name \"" + text + "\" is already slide " + std::to_string(i + 1) + "'s (line " +
                        std::to_string(manifest.slides[i].line) + "); names must differ");
    slide.name = text;
}

void Reader::keyword(const std::string& word, const std::string& text) {
    // Points into the vector, so it must not be used once a slide has been added below.
    ManifestSlide* slide = manifest.slides.empty() ? nullptr : &manifest.slides.back();
    bool extra = manifest.slides.size() > SlideCount; // lines of slides past the 20th are not checked
    if (word == "title") {
        if (titleLine) return fail("a second title (the first is on line " + std::to_string(titleLine) + ")");
        // Reported, but the title is still checked and kept, so finish does not add that there is
        // none.
        if (slide) fail("the title comes before the first slide");
        titleLine = line;
        if (checkText("title", text, TitleTextMax, QuizText::Title)) manifest.title = text;
        return;
    }
    if (word == "slide") {
        // Equality reports the surplus once, at the 21st slide. That slide and later ones are
        // still added, so that the lines under them are not taken for the 20th slide's.
        if (manifest.slides.size() == SlideCount) fail("a 21st slide; a quiz has exactly 20");
        manifest.slides.push_back({text, "", {}, line, true, {}});
        nameLines.push_back(0), fitLines.push_back(0);
        ManifestSlide& added = manifest.slides.back();
        if (extra || manifest.slides.size() > SlideCount) return;
        // The slide stays in the list without a usable picture, and the lines that follow it are
        // checked as usual.
        if (text.empty()) added.pictureUsable = false, fail("slide needs a picture file");
        else if (text.back() == ' ') added.pictureUsable = false, fail("slide \"" + text + "\": the path ends with a space");
        return;
    }
    if (word == "name" || word == "info" || word == "fit") {
        if (!slide) return fail(word + " before the first slide");
        if (extra) return;
        if (word == "name") return name(*slide, text);
        if (word == "fit") {
            size_t index = manifest.slides.size() - 1;
            if (fitLines[index])
                return fail("a second fit for slide " + std::to_string(index + 1) + " (the first is on line " +
                            std::to_string(fitLines[index]) + ")");
            // As with names, a refused fit uses up the slide's one fit line; slide->fit then stays
            // unset.
            fitLines[index] = line;
            FitMode mode;
            if (!fitModeNamed(text, mode)) return fail("fit \"" + text + "\": expected pad, crop or stretch");
            slide->fit = mode;
            return;
        }
        manifest.hasInfo = true;
        if (slide->info.size() == InfoLines) return fail("a 7th info line; a slide has at most 6");
        // checkText would refuse an empty text, so the two checks are made here without it.
        std::string problem = textProblem(text, InfoTextMax);
        if (problem.empty()) problem = fitProblem(QuizText::InfoLine, text);
        if (!problem.empty()) fail("info line \"" + text + "\": " + problem);
        // A refused line keeps its place as an empty one, so the count towards the limit stays
        // right.
        slide->info.push_back(problem.empty() ? text : "");
        return;
    }
    fail("unknown keyword \"" + word + "\" (expected title, slide, name, info or fit)");
}

// Runs after the last line, so a mistake given no line of its own is placed at the last line read.
void Reader::finish() {
    if (!titleLine) fail("no title");
    for (size_t i = 0; i < manifest.slides.size() && i < SlideCount; ++i)
        if (!nameLines[i]) fail("slide " + std::to_string(i + 1) + " has no name", manifest.slides[i].line);
    if (manifest.slides.size() < SlideCount)
        fail(std::to_string(manifest.slides.size()) + " slides; a quiz has exactly 20");
}

} // namespace

void addMistake(Manifest& manifest, int line, const std::string& why) {
    auto after = std::upper_bound(manifest.mistakes.begin(), manifest.mistakes.end(), line,
                                  [](int at, const ManifestMistake& m) { return at < m.line; });
    manifest.mistakes.insert(after, {line, why});
}

std::string mistakeText(const Manifest& manifest, const ManifestMistake& mistake) {
    std::string text = manifest.path;
    if (mistake.line) text += ':', text += std::to_string(mistake.line);
    text += ": ";
    text += mistake.why;
    return text;
}

bool readManifest(const std::string& path, Manifest& manifest) {
    manifest = Manifest{};
    manifest.path = path;
    // Empty when the path is a bare file name; picturePath then leaves relative pictures as they
    // are.
    manifest.folder = std::filesystem::path(path).parent_path().string();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        addMistake(manifest, 0, "cannot read the manifest");
        return false;
    }
    Reader reader{manifest, 0, 0, {}, {}};
    std::string text;
    while (std::getline(in, text)) {
        ++reader.line;
        if (reader.line == 1 && text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3); // Windows editors write it
        // The file is opened as binary, so the carriage return of a Windows line end is still
        // there.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        size_t start = text.find_first_not_of(" \t");
        if (start == std::string::npos || text[start] == '#') continue;
        size_t end = text.find_first_of(" \t", start);
        std::string word = text.substr(start, end - start);
        // Only one blank after the keyword is dropped; further ones stay in the text, where the
        // checks can see them. For "name Rome" the word is "name" and the rest "Rome".
        std::string rest = end == std::string::npos ? "" : text.substr(end + 1);
        reader.keyword(word, rest);
    }
    reader.finish();
    return manifest.mistakes.empty();
}

// Relative pictures are looked for beside the manifest, not in the working directory: "a.jpg" in
// "quiz/list.txt" becomes "quiz/a.jpg".
std::string picturePath(const Manifest& manifest, const ManifestSlide& slide) {
    std::filesystem::path picture(slide.picture);
    if (picture.is_absolute() || manifest.folder.empty()) return picture.string();
    return (std::filesystem::path(manifest.folder) / picture).string();
}

std::string manifestText(const Manifest& manifest) {
    std::ostringstream out;
    out << "# Lumora quiz manifest: make it with \"lumora-slides make THIS_FILE -o QUIZ.LUM\"\n";
    out << "title " << manifest.title << "\n";
    for (const ManifestSlide& slide : manifest.slides) {
        out << "\nslide " << slide.picture << "\nname " << slide.name << "\n";
        // An empty line is written as the bare keyword, which readManifest reads back as an empty
        // text, so the lines after it keep their places.
        for (const std::string& line : slide.info) out << (line.empty() ? "info" : "info " + line) << "\n";
    }
    return out.str();
}
