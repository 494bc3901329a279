// make: a slide file and its info file from a manifest and its pictures.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "commands.h"
#include "manifest.h"
#include "slide_image.h"
#include "slide_layout.h"

namespace {

void putText(std::vector<uint8_t>& bytes, size_t at, const std::string& text) {
    std::memcpy(bytes.data() + at, text.data(), text.size()); // fields are zero already
}

bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

bool addSlide(const Manifest& manifest, size_t index, FitMode fit, std::vector<uint8_t>& file) {
    const ManifestSlide& slide = manifest.slides[index];
    Picture picture;
    std::string error;
    if (!loadPicture(picturePath(manifest, slide), picture, error)) {
        std::fprintf(stderr, "lumora-slides: %s:%d: %s: %s\n", manifest.path.c_str(), slide.line,
                     slide.picture.c_str(), error.c_str());
        return false;
    }
    std::vector<uint8_t> rgb;
    fitPicture(picture, fit, rgb);
    SlideImage image;
    makeSlideImage(rgb, image);
    size_t record = recordOffset(index);
    std::memcpy(file.data() + record, image.palette, sizeof image.palette);
    std::memcpy(file.data() + record + SlideImageOffset, image.image, sizeof image.image);
    putText(file, record + SlideNameOffset, slide.name);
    return true;
}

} // namespace

int makeQuiz(const std::string& manifestPath, const std::string& outPath, FitMode fit) {
    Manifest manifest;
    std::string error;
    if (!readManifest(manifestPath, manifest, error)) {
        std::fprintf(stderr, "lumora-slides: %s\n", error.c_str());
        return 1;
    }
    std::vector<uint8_t> file(SlideFileBytes, 0);
    std::memcpy(file.data(), SlideMagic, MagicBytes);
    putText(file, TitleOffset, manifest.title);
    for (size_t i = 0; i < SlideCount; ++i)
        if (!addSlide(manifest, i, fit, file)) return 1;
    std::vector<uint8_t> info(InfoSetBytes, 0);
    for (size_t i = 0; i < SlideCount; ++i)
        for (size_t line = 0; line < manifest.slides[i].info.size(); ++line)
            putText(info, infoLineOffset(i, line), manifest.slides[i].info[line]);
    std::string infoPath = infoPathOf(outPath);
    if (!writeBytes(outPath, file) || (manifest.hasInfo && !writeBytes(infoPath, info))) {
        std::fprintf(stderr, "lumora-slides: cannot write %s\n", outPath.c_str());
        return 1;
    }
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
