/*
 * Reads a quiz manifest line by line into a Manifest, and holds the helpers that report its
 * mistakes, suggest picture paths and write a manifest back as text. readManifest refuses an
 * unreadable or wrongly encoded file at once; otherwise it hands each keyword line to a Reader,
 * whose finish() must run after the last line to find what is absent. Mistakes do not stop the
 * reading: they gather in manifest.mistakes, which addMistake keeps in line order, so one run can
 * report many. Most lines apply to the last slide added, so their order in the file matters.
 */
#include "commands/manifest.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <cctype>
#include <cstdio>
#include <sstream>

#include "data/quiz_format.h"
#include "shared/shown_text.h"
#include "commands/file_bytes.h"
#include "commands/text_encoding.h"
#include "commands/tool_messages.h"
#include "pipeline/text_fit.h"
#include "pipeline/text_rules.h"

namespace {

// State for one pass over the lines. The five line vectors run parallel to manifest.slides: the
// "slide" keyword must extend each of them together with it, since the other methods index them by
// slide without a bounds check. A 0 can mean "not seen" because lines count from 1.
struct Reader {
    Manifest& manifest;
    int line = 0;
    int titleLine = 0;
    std::vector<int> nameLines; // per slide: its "name" line, or 0
    std::vector<int> fitLines;  // per slide: its "fit" line, or 0
    std::vector<int> turnLines, cropLines;
    std::vector<int> ditherLines; // per slide: its "dither" line, or 0

    // With `at` left at 0 the mistake goes on the line being read. After the last line that is the
    // file's last line, or 0, the file as a whole, when the file is empty.
    void fail(const std::string& why, int at = 0) { addMistake(manifest, at ? at : line, why); }
    // Reports the text's first mistake; true when it has none.
    bool checkText(const std::string& what, const std::string& text, QuizText kind) {
        std::string problem = textMistake(what, text, kind);
        if (!problem.empty()) fail(problem);
        return problem.empty();
    }
    void keyword(const std::string& word, const std::string& text);
    void name(ManifestSlide& slide, const std::string& text);
    // False, with the mistake, when the slide already has this line.
    bool once(std::vector<int>& lines, const std::string& word);
    void part(ManifestSlide& slide, const std::string& word, const std::string& text);
    void finish();
};

// Needs at least one slide, which keyword() checks before the call. The text is stored only once
// every check has passed, so a refused name leaves slide.name empty.
void Reader::name(ManifestSlide& slide, const std::string& text) {
    size_t index = manifest.slides.size() - 1;
    if (nameLines[index])
        return fail("a second name for slide " + std::to_string(index + 1) + " (the first is on line " +
                    std::to_string(nameLines[index]) + ")");
    // Noted before the text is checked: a refused name still counts as given, so finish() does not
    // also report the slide as having none, and a later "name" line is a second one.
    nameLines[index] = line;
    std::string spacing = nameSpacingProblem(text);
    if (!text.empty() && !spacing.empty()) return fail("name \"" + text + "\": " + spacing);
    if (!checkText("name", text, QuizText::Name)) return;
    // Slides with an empty name, refused or never given, are passed over. If slides 1, 2 and 3
    // share a name, 2 is refused and stays empty, so 3 is reported against slide 1 as well. The
    // line quoted is that of the other slide's "slide" keyword.
    for (size_t i = 0; i < index; ++i)
        if (!manifest.slides[i].name.empty() && sameOnTheBoard(manifest.slides[i].name, text))
            return fail("name \"" + text + "\" is already slide " + std::to_string(i + 1) + "'s (line " +
                        std::to_string(manifest.slides[i].line) + "); names must differ");
    slide.name = text;
}

// The line is recorded before the caller checks the value, so a second line is refused even when
// the first had a bad value. Like name(), it works on the last slide and needs one to exist.
bool Reader::once(std::vector<int>& lines, const std::string& word) {
    size_t index = manifest.slides.size() - 1;
    if (lines[index]) {
        fail("a second " + word + " for slide " + std::to_string(index + 1) + " (the first is on line " +
             std::to_string(lines[index]) + ")");
        return false;
    }
    lines[index] = line;
    return true;
}

// Handles "turn" and takes any other word as "crop", so keyword() must pass only these two. Each
// has its own line vector, so a slide may have one of both, in either order.
void Reader::part(ManifestSlide& slide, const std::string& word, const std::string& text) {
    if (word == "turn") {
        if (!once(turnLines, word)) return;
        if (!turnNamed(text, slide.part.turn)) fail("turn \"" + text + "\": expected 90, 180 or 270 (degrees clockwise)");
        return;
    }
    if (!once(cropLines, word)) return;
    if (!cropNamed(text, slide.part))
        fail("crop \"" + text + "\": expected X Y WIDTH HEIGHT, four whole numbers in the turned picture's pixels");
}

// Applies one line to the manifest. `slide` points into manifest.slides and is taken before
// anything is added; the push_back under "slide" can move the elements, which is why that branch
// uses a fresh reference instead.
void Reader::keyword(const std::string& word, const std::string& text) {
    ManifestSlide* slide = manifest.slides.empty() ? nullptr : &manifest.slides.back();
    bool extra = manifest.slides.size() > SlideCount; // lines of slides past the 20th are not checked
    if (word == "title") {
        if (titleLine) return fail("a second title (the first is on line " + std::to_string(titleLine) + ")");
        if (slide) fail("the title comes before the first slide");
        // Set even when the title is misplaced or its text is refused, so finish() does not add
        // "no title" to a mistake already reported.
        titleLine = line;
        if (checkText("title", text, QuizText::Title)) manifest.title = text;
        return;
    }
    if (word == "slide") {
        // Only the 21st slide is reported: at the 22nd the size is already 21. The extra slides
        // are still added, so the lines below them are skipped as theirs and not taken as second
        // lines of slide 20.
        if (manifest.slides.size() == SlideCount) fail("a 21st slide; a quiz has exactly 20");
        manifest.slides.push_back({text, "", {}, line, true, {}, {}, {}});
        // These must grow with manifest.slides, before any return, or the index of the last slide
        // would run past their end.
        nameLines.push_back(0), fitLines.push_back(0), turnLines.push_back(0), cropLines.push_back(0);
        ditherLines.push_back(0);
        ManifestSlide& added = manifest.slides.back();
        if (extra || manifest.slides.size() > SlideCount) return;
        // The slide stays in the list with its picture marked unusable, so the lines after it
        // still belong to it and later slides keep their numbers.
        if (text.empty()) added.pictureUsable = false, fail("slide needs a picture file");
        else if (text.back() == ' ') added.pictureUsable = false, fail("slide " + quotedPath(text) + ": the path ends with a space");
        return;
    }
    if (word == "name" || word == "info" || word == "fit" || word == "turn" || word == "crop" || word == "dither") {
        if (!slide) return fail(word + " before the first slide");
        if (extra) return;
        if (word == "name") return name(*slide, text);
        if (word == "turn" || word == "crop") return part(*slide, word, text);
        if (word == "fit") {
            if (!once(fitLines, word)) return;
            FitMode mode;
            if (!fitModeNamed(text, mode, true)) return fail("fit \"" + text + "\": expected pad, crop, stretch or raw");
            slide->fit = mode;
            return;
        }
        if (word == "dither") {
            size_t index = manifest.slides.size() - 1;
            if (ditherLines[index])
                return fail("a second dither for slide " + std::to_string(index + 1) + " (the first is on line " +
                            std::to_string(ditherLines[index]) + ")");
            // Recorded before the value is checked, the same rule as once().
            ditherLines[index] = line;
            Dither dither;
            if (!ditherNamed(text, dither)) return fail("dither \"" + text + "\": expected auto, on or off");
            slide->dither = dither;
            return;
        }
        manifest.hasInfo = true;
        if (slide->info.size() == InfoLines) return fail("a 7th info line; a slide has at most 6");
        bool sound = text.empty() || checkText("info line", text, QuizText::InfoLine);
        // A refused line is kept as an empty one, so it still counts towards the limit and the
        // lines after it keep their places.
        slide->info.push_back(sound ? text : "");
        return;
    }
    fail("unknown keyword \"" + word + "\" (expected title, slide, name, info, fit, turn, crop or dither)");
}

// Finds what only the end of the file can show. An unnamed slide is reported on its own "slide"
// line, which addMistake sorts in among the mistakes already found.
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
    std::string text = quotedPath(manifest.path);
    if (mistake.line) text += " line " + std::to_string(mistake.line);
    text += ": ";
    text += mistake.why;
    return text;
}

std::vector<std::string> shownMistakes(const Manifest& manifest) {
    std::vector<std::string> lines;
    for (size_t i = 0; i < manifest.mistakes.size() && i < MistakesShown; ++i)
        lines.push_back(mistakeText(manifest, manifest.mistakes[i]));
    if (manifest.mistakes.size() > MistakesShown)
        lines.push_back(mistakeText(manifest, {0, std::to_string(manifest.mistakes.size() - MistakesShown) +
                                                      " more mistakes after these"}));
    return lines;
}

void printMistakes(const Manifest& manifest) {
    for (const std::string& line : shownMistakes(manifest)) tellError(line);
}

bool readManifest(const std::string& path, Manifest& manifest) {
    manifest = Manifest{};
    manifest.path = path;
    // Empty when the path names no folder, as in "quiz.txt"; pictures are then looked up from the
    // current directory.
    manifest.folder = std::filesystem::path(path).parent_path().string();
    std::vector<uint8_t> bytes;
    std::string error;
    if (!readWholeFile(path, MaxManifestBytes, bytes, error, "manifest")) {
        // Recognised by the wording of the message, so the hint depends on readWholeFile keeping
        // that beginning.
        bool large = error.rfind("the manifest is larger", 0) == 0;
        addMistake(manifest, 0, error + (large ? "; one of 20 slides takes a few KiB: is it the right file?" : ""));
        return false;
    }
    EncodingMistake encoding;
    if (encodingMistake(bytes, encoding)) {
        addMistake(manifest, encoding.line, encoding.why);
        return false;
    }
    Reader reader{manifest, 0, 0, {}, {}, {}, {}, {}};
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::string text;
    while (std::getline(in, text)) {
        // Counted before blank lines and comments are skipped, so the numbers match those an
        // editor shows.
        ++reader.line;
        // Left in, the three bytes would become part of the first word, and neither a keyword nor
        // a '#' would be recognised there.
        if (reader.line == 1 && text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3); // Windows editors write it
        // getline splits at '\n' only, so a file with CRLF line ends leaves a '\r' that would
        // otherwise end up in names and paths.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        size_t start = text.find_first_not_of(" \t");
        if (start == std::string::npos || text[start] == '#') continue;
        size_t end = text.find_first_of(" \t", start);
        std::string word = text.substr(start, end - start);
        // Drops just the one character after the keyword. Further spaces stay in the text, where
        // the checks of each keyword can see them.
        std::string rest = end == std::string::npos ? "" : text.substr(end + 1);
        reader.keyword(word, rest);
    }
    reader.finish();
    return manifest.mistakes.empty();
}

namespace {

// Compares byte by byte; the casts matter because tolower is undefined for a negative char, which
// the bytes of a UTF-8 letter may be.
bool sameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// How many letters, ignoring case, must be added, dropped or changed to turn
// one name into the other.
size_t editDistance(const std::string& a, const std::string& b) {
    // One row of the usual edit distance table, overwritten for each character of `a`. For "kit"
    // and "kite" it goes from 0 1 2 3 4 to 3 2 1 0 1, and the last entry, 1, is the answer. It
    // counts bytes, so changing "e" to a two-byte "é" costs 2.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // Saved before it is overwritten: it is the diagonal value for the next column.
            size_t above = row[j];
            bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                        std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The one name in `folder` nearest to `part`: the same but for letter case,
// else the only one a slip of at most two letters away (and less than half
// the name); "" when there is none or several are as near.
std::string nearestName(const std::filesystem::path& folder, const std::string& part) {
    // `part` must not be empty, or the subtraction would wrap around; nearestPath checks that. A
    // name of 5 bytes or more allows 2 slips, one of 3 or 4 allows 1, and a shorter one only a
    // difference in letter case.
    const size_t reach = std::min<size_t>(2, (part.size() - 1) / 2);
    std::string best;
    size_t bestDistance = reach + 1;
    bool tied = false;
    std::error_code code;
    for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, code), end; !code && it != end;
         it.increment(code)) {
        std::string name = it->path().filename().string();
        if (sameIgnoringCase(name, part)) return name;
        size_t distance = editDistance(name, part);
        // A nearer name clears an earlier tie. For "kite.jpg", a folder with "kit.jpg" and
        // "kites.jpg" has two names at distance 1 and gives no suggestion.
        if (distance < bestDistance) best = name, bestDistance = distance, tied = false;
        else if (distance == bestDistance) tied = true;
    }
    return tied ? "" : best;
}

// The path as the manifest would write it, each missing part replaced by the
// nearest name in its folder; "" when some part has none.
std::string nearestPath(const Manifest& manifest, const std::string& written) {
    namespace fs = std::filesystem;
    // `found` grows as the manifest would write the path, while `base` is used only to look on
    // disk, so the suggestion does not gain the manifest's folder. For "photos/kit.jpg" beside
    // photos/kite.jpg, "photos" is kept and "kit.jpg" becomes "kite.jpg".
    fs::path relative(written), found = relative.is_absolute() ? relative.root_path() : fs::path();
    fs::path base = relative.is_absolute() || manifest.folder.empty() ? fs::path() : fs::path(manifest.folder);
    bool changed = false;
    for (const fs::path& part : relative.relative_path()) {
        std::error_code code;
        fs::path next = found / part;
        if (!fs::exists(base / next, code)) {
            std::string near = part.empty() ? "" : nearestName(base / found, part.string());
            if (near.empty()) return "";
            next = found / near, changed = true;
        }
        found = next;
    }
    // When every part exists there is nothing to correct, and suggesting the same path would not
    // help.
    return changed ? found.string() : "";
}

} // namespace

std::string pictureMistake(const Manifest& manifest, const ManifestSlide& slide, const std::string& error) {
    std::string why = quotedPath(slide.picture) + ": " + error;
    // Only a file that is not there gets a suggestion, and it is told by the exact text of the
    // error; a change to that wording elsewhere would silence it.
    std::string near = error == "no such picture file" ? nearestPath(manifest, slide.picture) : "";
    return near.empty() ? why : why + "; did you mean " + quotedPath(near) + "?";
}

std::vector<std::string> manifestWarnings(const Manifest& manifest) {
    std::vector<size_t> without;
    for (size_t i = 0; i < manifest.slides.size() && i < SlideCount; ++i) {
        const std::vector<std::string>& info = manifest.slides[i].info;
        // A slide whose info lines are all empty counts as having none, as does one with no info
        // lines, since all_of is true for an empty list.
        if (std::all_of(info.begin(), info.end(), [](const std::string& line) { return line.empty(); })) without.push_back(i);
    }
    std::string info = missingInfoWarning(without);
    return info.empty() ? std::vector<std::string>{} : std::vector<std::string>{info};
}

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
        // A bare "info" keeps an empty line in its place, and readManifest reads it back as an
        // empty info line.
        for (const std::string& line : slide.info) out << (line.empty() ? "info" : "info " + line) << "\n";
        // A turn of 0 is left out, since the manifest accepts only 90, 180 or 270.
        if (slide.part.turn) out << "turn " << slide.part.turn << "\n";
        if (slide.part.cropped) out << "crop " << cropText(slide.part) << "\n";
    }
    return out.str();
}
