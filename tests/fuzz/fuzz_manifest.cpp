// The manifest reader of lumora-slides on any bytes: every mistake has a
// reason and they come in line order; a manifest read as sound has a title
// and 20 named slides, and written out again it reads back the same.
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_files.h"
#include "commands/manifest.h"

namespace {

bool sameQuiz(const Manifest& a, const Manifest& b) {
    if (a.title != b.title || a.slides.size() != b.slides.size() || a.hasInfo != b.hasInfo) return false;
    for (size_t i = 0; i < a.slides.size(); ++i)
        if (a.slides[i].picture != b.slides[i].picture || a.slides[i].name != b.slides[i].name ||
            a.slides[i].info != b.slides[i].info)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = fuzzFilePath("manifest.txt");
    writeFuzzBytes(path, data, size);
    Manifest manifest;
    bool sound = readManifest(path, manifest);
    if (sound != manifest.mistakes.empty()) std::abort();
    for (size_t i = 0; i < manifest.mistakes.size(); ++i)
        if (manifest.mistakes[i].why.empty() || (i > 0 && manifest.mistakes[i].line < manifest.mistakes[i - 1].line))
            std::abort();
    if (!sound) return 0;
    if (manifest.title.empty() || manifest.slides.size() != 20) std::abort();
    std::string text = manifestText(manifest);
    writeFuzzBytes(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    Manifest again;
    if (!readManifest(path, again) || !sameQuiz(manifest, again)) std::abort();
    return 0;
}
