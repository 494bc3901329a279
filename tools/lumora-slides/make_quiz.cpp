// make: a slide file and its info file from a manifest and its pictures.
// Every mistake is reported, in line order, before anything is written; the
// files are then replaced whole or not at all.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "commands.h"
#include "data/quiz_format.h"
#include "file_bytes.h"
#include "manifest.h"
#include "slide_image.h"

namespace {

void putText(std::vector<uint8_t>& bytes, size_t at, const std::string& text) {
    std::memcpy(bytes.data() + at, text.data(), text.size()); // fields are zero already
}

// Reads the slide's picture; while the manifest has no mistake, it also goes
// into the slide file (there is no use fitting it otherwise).
void addSlide(Manifest& manifest, size_t index, FitMode fit, std::vector<uint8_t>& file) {
    const ManifestSlide& slide = manifest.slides[index];
    if (!slide.pictureUsable) return;
    Picture picture;
    std::string error;
    if (!loadPicture(picturePath(manifest, slide), picture, error)) {
        addMistake(manifest, slide.line, slide.picture + ": " + error);
        return;
    }
    if (!manifest.mistakes.empty()) return;
    std::vector<uint8_t> rgb;
    fitPicture(picture, slide.fit.value_or(fit), rgb);
    SlideImage image;
    makeSlideImage(rgb, image);
    size_t record = recordOffset(index);
    std::memcpy(file.data() + record, image.palette, sizeof image.palette);
    std::memcpy(file.data() + record + SlideImageOffset, image.image, sizeof image.image);
    putText(file, record + SlideNameOffset, slide.name);
}

// Both files are written in full before either takes its place.
bool writeQuiz(const std::string& outPath, const std::vector<uint8_t>& file, const std::vector<uint8_t>* info) {
    PendingFile quiz, infoFile;
    std::string error;
    bool done = (!info || writePending(infoFileName(outPath), *info, infoFile, error)) &&
                writePending(outPath, file, quiz, error) && (!info || commitPending(infoFile, error)) &&
                commitPending(quiz, error);
    if (done) return true;
    discardPending(infoFile);
    discardPending(quiz);
    std::fprintf(stderr, "lumora-slides: %s\n", error.c_str());
    return false;
}

} // namespace

int makeQuiz(const std::string& manifestPath, const std::string& outPath, FitMode fit) {
    Manifest manifest;
    readManifest(manifestPath, manifest);
    std::vector<uint8_t> file(SlideFileBytes, 0);
    if (manifest.mistakes.empty() || manifest.mistakes.front().line != 0)
        for (size_t i = 0; i < manifest.slides.size() && i < SlideCount; ++i) addSlide(manifest, i, fit, file);
    if (!manifest.mistakes.empty()) {
        for (const ManifestMistake& mistake : manifest.mistakes)
            std::fprintf(stderr, "lumora-slides: %s\n", mistakeText(manifest, mistake).c_str());
        return 1;
    }
    std::memcpy(file.data(), SlideMagic, MagicBytes);
    putText(file, TitleOffset, manifest.title);
    std::vector<uint8_t> info(InfoSetBytes, 0);
    for (size_t i = 0; i < SlideCount; ++i)
        for (size_t line = 0; line < manifest.slides[i].info.size(); ++line)
            putText(info, infoLineOffset(i, line), manifest.slides[i].info[line]);
    if (!writeQuiz(outPath, file, manifest.hasInfo ? &info : nullptr)) return 1;
    std::string infoPath = infoFileName(outPath);
    std::printf("lumora-slides: wrote %s", outPath.c_str());
    std::error_code code;
    if (manifest.hasInfo) {
        std::printf(" and %s\n", infoPath.c_str());
    } else if (std::filesystem::remove(infoPath, code)) {
        std::printf("; removed the old %s (the manifest has no info lines)\n", infoPath.c_str());
    } else {
        std::printf(" (no info lines, so no info file)\n");
    }
    return 0;
}
