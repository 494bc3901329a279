// make: a slide file and its info file from a manifest and its pictures.
// Every mistake is reported, in line order, before anything is written; the
// files are then replaced whole or not at all.
#include <algorithm>
#include <cstdio>
#include <vector>

#include <unistd.h>

#include "commands/commands.h"
#include "data/quiz_format.h"
#include "shared/shown_text.h"
#include "commands/file_bytes.h"
#include "commands/make_slides.h"
#include "commands/manifest.h"
#include "commands/output_guard.h"
#include "commands/tool_messages.h"
#include "pipeline/quiz_bytes.h"

namespace {

// Reads every slide's picture side by side; while the manifest has no
// mistake and there is a `file` to fill, they also go into it (there is no
// use fitting them otherwise). `raw` gets a note for each picture taken as
// slide pixels, and `poor` a warning, with its line, for each that will look
// poor.
void addSlides(Manifest& manifest, const MakeOptions& options, QuizBytes* file, std::vector<std::string>& raw,
               std::vector<std::string>& poor) {
    size_t count = std::min<size_t>(manifest.slides.size(), SlideCount);
    std::vector<SlideWork> work(count);
    for (size_t i = 0; i < count; ++i) {
        const ManifestSlide& slide = manifest.slides[i];
        work[i] = {picturePath(manifest, slide), slide.fit.value_or(options.fit), slide.dither.value_or(options.dither),
                   slide.part, quotedPath(slide.picture),
                   slide.pictureUsable};
    }
    bool fitToo = file && manifest.mistakes.empty();
    std::vector<SlideOutcome> outcomes;
    makeSlidePictures(work, fitToo, slideWorkers(work, options.jobs), outcomes);
    for (size_t i = 0; i < count; ++i) {
        const ManifestSlide& slide = manifest.slides[i];
        if (!outcomes[i].error.empty()) addMistake(manifest, slide.line, pictureMistake(manifest, slide, outcomes[i].error));
        if (!outcomes[i].warning.empty()) poor.push_back(mistakeText(manifest, {slide.line, "warning: " + outcomes[i].warning}));
        if (outcomes[i].raw)
            raw.push_back(mistakeText(manifest, {slide.line, "slide " + std::to_string(i + 1) + " (" + quotedPath(slide.picture) +
                                                                 ") is taken as slide pixels, unchanged: " +
                                                                 (work[i].fit == FitMode::Raw ? "fit raw"
                                                                                              : "160 by 100 pixels of the slide's shape")}));
    }
    if (!fitToo || !manifest.mistakes.empty()) return;
    for (size_t i = 0; i < count; ++i) {
        putSlide(*file, i, outcomes[i].image);
        putName(*file, i, manifest.slides[i].name);
    }
}

// The rules for make's two files; the info file is refused when it is an
// input, a folder, or something else than an info file.
const OutputRule QuizRule{"the quiz", "a slide file", isSlideFile, "name another file after -o"};
const OutputRule InfoRule{"the info file", "an info file (3360 bytes)", isInfoFile, "name another file after -o"};

InputFiles inputsOf(const Manifest& manifest) {
    InputFiles inputs;
    inputs.add(manifest.path, "the manifest the quiz is made from");
    for (size_t i = 0; i < manifest.slides.size(); ++i)
        inputs.add(picturePath(manifest, manifest.slides[i]), "the picture of slide " + std::to_string(i + 1));
    return inputs;
}

// Where make's two files go, found once: every later step writes there.
struct QuizPlaces {
    OutputPlace quiz, info;
};

// "" when both files may be written (the info file also when an old one is
// to be removed), else the first refusal.
std::string outputsProblem(const Manifest& manifest, const std::string& outPath, bool force, QuizPlaces& places) {
    InputFiles inputs = inputsOf(manifest);
    std::string problem = outputProblem(outPath, places.quiz, QuizRule, inputs, force);
    if (problem.empty()) problem = outputProblem(infoFileName(outPath), places.info, InfoRule, inputs, force);
    if (problem.empty() && !manifest.hasInfo && !places.info.exists) places.info = {}; // nothing to write or remove
    return problem;
}

// Both files are written in full before either takes its place; the slide
// file goes first, and when the info file cannot follow it is put back.
int writeQuiz(const Manifest& manifest, QuizPlaces& places, const std::vector<uint8_t>& file,
              const std::vector<uint8_t>& info, bool force) {
    InputFiles inputs = inputsOf(manifest);
    // Again, in the same places: the files there may have changed meanwhile.
    std::string problem = outputProblem(places.quiz, QuizRule, inputs, force);
    if (problem.empty() && places.info.folder) problem = outputProblem(places.info, InfoRule, inputs, force);
    if (!problem.empty()) return commandFailed(problem);
    PendingFile quiz, infoFile;
    std::string error;
    bool written = writePending(places.quiz, file, quiz, error) &&
                   (!manifest.hasInfo || writePending(places.info, info, infoFile, error));
    std::vector<PendingFile*> files = {&quiz};
    if (manifest.hasInfo) files.push_back(&infoFile);
    if (!written || !commitPending(files, error)) {
        discardPending(quiz), discardPending(infoFile);
        return commandFailed(error);
    }
    std::string done = "wrote " + quotedPath(places.quiz.path);
    if (manifest.hasInfo) {
        done += " and " + quotedPath(places.info.path);
    } else if (places.info.folder && ::unlinkat(places.info.folder->fd, places.info.name.c_str(), 0) == 0) {
        // A stale one would not match (a link goes, not its file).
        done += "; removed the old " + quotedPath(places.info.path) + " (the manifest has no info lines)";
    } else {
        done += " (no info lines, so no info file)";
    }
    tellDone(done);
    return 0;
}

} // namespace

int makeQuiz(const std::string& manifestPath, const std::string& outPath, const MakeOptions& options) {
    Manifest manifest;
    readManifest(manifestPath, manifest);
    QuizBytes quiz;
    startQuiz(quiz);
    std::vector<std::string> raw, poor;
    bool readable = manifest.mistakes.empty() || manifest.mistakes.front().line != 0;
    // Refused before the pictures are read, so the user need not wait for it.
    QuizPlaces places;
    if (std::string problem = readable ? outputsProblem(manifest, outPath, options.force, places) : ""; !problem.empty())
        return commandFailed(problem);
    if (readable)
        addSlides(manifest, options, &quiz, raw, poor);
    if (!manifest.mistakes.empty()) {
        printMistakes(manifest);
        return 1;
    }
    std::vector<std::string> warnings = manifestWarnings(manifest);
    for (const std::string& warning : warnings)
        tellError(mistakeText(manifest, {0, "warning: " + warning}));
    for (const std::string& warning : poor) tellError(warning);
    size_t warned = warnings.size() + poor.size();
    if (options.strict && warned)
        return commandFailed("--strict: " + std::to_string(warned) + (warned == 1 ? " warning" : " warnings") +
                    ", so nothing is written");
    putTitle(quiz, manifest.title);
    for (size_t i = 0; i < SlideCount; ++i)
        for (size_t line = 0; line < manifest.slides[i].info.size(); ++line)
            putInfoLine(quiz, i, line, manifest.slides[i].info[line]);
    int status = writeQuiz(manifest, places, quiz.slides, quiz.info, options.force);
    if (status == 0)
        for (const std::string& note : raw) tellDone(note);
    return status;
}

int checkManifest(const std::string& manifestPath, bool strict) {
    Manifest manifest;
    readManifest(manifestPath, manifest);
    std::vector<std::string> raw, poor;
    if (manifest.mistakes.empty() || manifest.mistakes.front().line != 0)
        addSlides(manifest, MakeOptions{}, nullptr, raw, poor);
    for (const std::string& line : shownMistakes(manifest)) std::printf("%s\n", line.c_str());
    std::vector<std::string> warnings = manifest.mistakes.empty() ? manifestWarnings(manifest) : std::vector<std::string>{};
    for (const std::string& warning : warnings) std::printf("%s\n", mistakeText(manifest, {0, "warning: " + warning}).c_str());
    if (manifest.mistakes.empty())
        for (const std::string& warning : poor) std::printf("%s\n", warning.c_str());
    for (const std::string& note : raw) std::printf("%s\n", note.c_str());
    bool sound = manifest.mistakes.empty() && ((warnings.empty() && poor.empty()) || !strict);
    if (sound) std::printf("%s\n", mistakeText(manifest, {0, "sound; make it with lumora-slides make"}).c_str());
    return sound ? 0 : 1;
}
