// export: a slide file's pictures as palette PNG files and a manifest that
// makes the same quiz again. Whatever a manifest cannot say (texts without a
// terminator or with unprintable bytes, equal names, interface colours) is
// mended or left out, with a warning, and the status is then 1.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "commands/commands.h"
#include "data/code_page.h"
#include "pipeline/ascii_spelling.h"
#include "data/field_text.h"
#include "data/quiz_format.h"
#include "commands/file_bytes.h"
#include "commands/manifest.h"
#include "commands/output_guard.h"
#include "commands/tool_messages.h"
#include "platform/colour.h"
#include "platform/palette_png.h"
#include "pipeline/quantise.h"
#include "shared/shown_text.h"
#include "pipeline/text_fit.h"
#include "pipeline/text_rules.h"

namespace {

struct Export {
    std::string file; // quoted, as the warnings name it
    int warnings = 0;
    void warn(const std::string& what) {
        tellError(file + ": " + what);
        ++warnings;
    }
    // The field's text as a manifest can hold it.
    std::string text(const std::string& what, const uint8_t* field, size_t fieldBytes, QuizText kind);
};

std::string Export::text(const std::string& what, const uint8_t* field, size_t fieldBytes, QuizText kind) {
    FieldText read = readField(field, fieldBytes);
    std::string text = read.text.substr(0, fieldBytes - 1);
    bool required = kind != QuizText::InfoLine, isName = kind == QuizText::Name;
    for (char& c : text)
        if (!isPrintable(static_cast<uint8_t>(c))) c = '?';
    if (isName) { // the board shows no difference in spaces: single ones, none at the ends
        std::string single;
        for (char c : text)
            if (c != ' ' || (!single.empty() && single.back() != ' ')) single += c;
        text = single;
    }
    // Cut to what fits where it is shown, with no space left at the end of a name.
    while (!text.empty() && (!fitProblem(kind, codePageToUtf8(text)).empty() || (isName && text.back() == ' ')))
        text.pop_back();
    std::string shown = codePageToUtf8(text); // the manifest is UTF-8
    if (text != read.text || !read.terminated) warn(what + ": mended to \"" + shown + "\"");
    if (required && shown.empty()) {
        shown = what;
        warn(what + ": empty, exported as \"" + shown + "\"");
    }
    return shown;
}

// "07-united-kingdom.png": the slide number and the name in plain letters.
std::string pictureName(size_t i, const std::string& name) {
    char number[8];
    std::snprintf(number, sizeof number, "%02zu-", i + 1);
    std::string out = number;
    for (char c : plainSpelling(name)) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (c >= 'A' && c <= 'Z') out += static_cast<char>(c + 32);
        else if (plain) out += c;
        else if (out.back() != '-') out += '-';
    }
    while (out.back() == '-') out.pop_back();
    return out + ".png";
}

void warnOfInterfaceColours(Export& ex, const std::vector<uint8_t>& file, size_t i) {
    const uint8_t* record = file.data() + recordOffset(i);
    int interface = 0;
    for (size_t p = 0; p < SlideImageWidth * SlideImageHeight; ++p) interface += record[SlideImageOffset + p] < 16;
    if (interface)
        ex.warn("slide " + std::to_string(i + 1) + ": " + std::to_string(interface) +
                " pixels use the interface colours 0 to 15; exported in the slide's own entries 0 to 15");
}

std::vector<uint8_t> slidePng(const std::vector<uint8_t>& file, size_t i) {
    const uint8_t* record = file.data() + recordOffset(i);
    uint8_t palette[PaletteBytes];
    for (size_t c = 0; c < PaletteBytes; ++c) palette[c] = platform::widenComponent(std::min<uint8_t>(record[c], 63));
    // Six pixels across span as far as five down: the screen's 1 : 1.2.
    static_assert(SlidePixelAspect == 6.0 / 5.0);
    return palettePng(SlideImageWidth, SlideImageHeight, record + SlideImageOffset, palette, {6, 5});
}

void readInfo(Export& ex, const std::string& path, Manifest& manifest) {
    std::vector<uint8_t> info;
    uintmax_t size = 0;
    if (!fileExists(path)) return;
    if (!readFileStart(path, InfoSetBytes, info, size)) return ex.warn(quotedPath(path) + ": " + unreadableReason(path, "info file"));
    if (size != InfoSetBytes) ex.warn(quotedPath(path) + " is " + std::to_string(size) + " bytes, not " + std::to_string(InfoSetBytes));
    info.resize(InfoSetBytes, 0);
    manifest.hasInfo = true;
    for (size_t i = 0; i < SlideCount; ++i)
        for (size_t line = 0; line < InfoLines; ++line)
            manifest.slides[i].info.push_back(
                ex.text("slide " + std::to_string(i + 1) + " info line " + std::to_string(line + 1),
                        info.data() + infoLineOffset(i, line), InfoLineBytes, QuizText::InfoLine));
}

bool nameTaken(const Manifest& manifest, size_t slide, const std::string& name) {
    for (size_t j = 0; j < slide; ++j)
        if (sameOnTheBoard(manifest.slides[j].name, name)) return true;
    return false;
}

// A repeated name gets the slide's number (or the next free number) after it.
void mendNames(Export& ex, Manifest& manifest) {
    for (size_t i = 1; i < SlideCount; ++i) {
        std::string& name = manifest.slides[i].name;
        if (!nameTaken(manifest, i, name)) continue;
        std::string base = codePageText(name), mended; // one byte a letter, as the field holds it
        for (size_t n = i + 1; mended.empty() || nameTaken(manifest, i, codePageToUtf8(mended)); ++n) {
            std::string mark = " (" + std::to_string(n) + ")";
            mended = base.substr(0, NameTextMax - mark.size()) + mark;
            while (!fitProblem(QuizText::Name, codePageToUtf8(mended)).empty() && mended.size() > mark.size())
                mended.erase(mended.size() - mark.size() - 1, 1); // shorter, until it fits its button
        }
        name = codePageToUtf8(mended);
        ex.warn("slide " + std::to_string(i + 1) + " repeats an earlier name; exported as \"" + name + "\"");
    }
}

// An earlier export (or anything else) in the folder is replaced only with
// --force; a file the export reads, a folder or a device never. `places`
// gets where each file goes: the manifest, then the pictures.
bool checkTargets(const std::string& quizPath, const std::string& directory, const Manifest& manifest, bool force,
                  std::vector<OutputPlace>& places) {
    InputFiles inputs;
    inputs.add(quizPath, "the quiz being exported");
    inputs.add(infoFileName(quizPath), "the info file being exported");
    std::vector<std::string> names = {"manifest.txt"}, taken;
    for (const ManifestSlide& slide : manifest.slides) names.push_back(slide.picture);
    const OutputRule rule{"the export", "", nullptr, "export into another folder"};
    places.assign(names.size(), {});
    for (size_t i = 0; i < names.size(); ++i) {
        std::string target = (std::filesystem::path(directory) / names[i]).string();
        std::string problem = outputProblem(target, places[i], rule, inputs, true);
        if (!problem.empty()) return tellError(problem), false;
        if (places[i].exists) taken.push_back(names[i]);
    }
    if (taken.empty() || force) return true;
    std::string list;
    for (size_t i = 0; i < taken.size(); ++i) list += (i == 0 ? "" : i + 1 == taken.size() ? " and " : ", ") + quotedPath(taken[i]);
    tellError("cannot export into " + quotedPath(directory) + ": it already holds " + list +
              "; export into another folder, or use --force to replace " + (taken.size() == 1 ? "it" : "them"));
    return false;
}

// The folders an export made, deepest first, so that a failed one takes
// them away again (only while they are empty).
std::vector<std::filesystem::path> missingFolders(const std::string& directory) {
    std::vector<std::filesystem::path> missing;
    std::error_code code;
    for (std::filesystem::path at = directory; !at.empty() && !std::filesystem::exists(std::filesystem::symlink_status(at, code));
         at = at.parent_path()) {
        missing.push_back(at);
        if (at == at.parent_path()) break;
    }
    return missing;
}

std::vector<std::filesystem::path> madeFolders;

int fail(std::vector<PendingFile>& pending, const std::string& error) {
    for (PendingFile& file : pending) discardPending(file);
    std::error_code code;
    for (const std::filesystem::path& folder : madeFolders) std::filesystem::remove(folder, code); // empty ones only
    if (!error.empty()) tellError(error);
    return 1;
}

} // namespace

int exportQuiz(const std::string& path, const std::string& directory, bool force) {
    std::vector<uint8_t> file;
    uintmax_t size = 0;
    if (!readFileStart(path, 0, file, size)) return commandFailed(quotedPath(path) + ": " + unreadableReason(path));
    if (!readFileStart(path, SlideFileBytes, file, size) || size < SlideFileBytes ||
        !std::equal(SlideMagic, SlideMagic + MagicBytes, file.begin()))
        return commandFailed(quotedPath(path) + ": not a complete slide file (see lumora-slides check)");
    std::error_code code;
    madeFolders = missingFolders(directory);
    std::filesystem::create_directories(directory, code);
    if (code) return commandFailed("cannot write " + quotedPath(directory) + ": " + code.message());
    Export ex{quotedPath(path)};
    Manifest manifest;
    manifest.title = ex.text("title", file.data() + TitleOffset, TitleBytes, QuizText::Title);
    for (size_t i = 0; i < SlideCount; ++i) {
        std::string what = "slide " + std::to_string(i + 1);
        std::string name = ex.text(what + " name", file.data() + recordOffset(i) + SlideNameOffset, NameBytes, QuizText::Name);
        manifest.slides.push_back({pictureName(i, name), name, {}, 0, true, {}, {}, {}});
        warnOfInterfaceColours(ex, file, i);
    }
    std::vector<PendingFile> pending(SlideCount + 1);
    std::vector<OutputPlace> places;
    if (!checkTargets(path, directory, manifest, force, places)) return fail(pending, "");
    // Every file is written under a temporary name first, so that a full
    // disk leaves no picture cut short, and an old export stays whole.
    std::string error;
    for (size_t i = 0; i < SlideCount; ++i)
        if (!writePending(places[i + 1], slidePng(file, i), pending[i], error)) return fail(pending, error);
    mendNames(ex, manifest);
    readInfo(ex, infoFileName(path), manifest);
    std::string text = manifestText(manifest);
    std::vector<PendingFile*> files;
    for (PendingFile& one : pending) files.push_back(&one);
    if (!writePending(places[0], std::vector<uint8_t>(text.begin(), text.end()), pending.back(), error) ||
        !commitPending(files, error))
        return fail(pending, error);
    tellDone("wrote 20 pictures and " + quotedPath(places[0].path));
    return ex.warnings ? 1 : 0;
}
