// lumora-slides check and export reading any slide file and info file. The
// first byte chooses: bit 0 an info file, whose length follows in two bytes;
// bit 1 the slide file filled up to its whole size (so that short inputs
// reach every slide); bit 2 --strict. Whatever the files hold, check reports
// with status 0 or 1, and an export that is written makes a manifest that
// reads back sound.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "commands/commands.h"
#include "data/quiz_format.h"
#include "fuzz_files.h"
#include "commands/manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    uint8_t flags = in.ConsumeIntegral<uint8_t>();
    std::string quiz = fuzzFilePath("QUIZ.LUM"), info = infoFileName(quiz), out = fuzzFilePath("export");
    std::filesystem::remove(info);
    if (flags & 1) {
        std::vector<uint8_t> bytes = in.ConsumeBytes<uint8_t>(in.ConsumeIntegral<uint16_t>());
        writeFuzzBytes(info, bytes.data(), bytes.size());
    }
    std::vector<uint8_t> file = in.ConsumeRemainingBytes<uint8_t>();
    if (flags & 2 && file.size() < SlideFileBytes) {
        size_t given = file.size();
        file.resize(SlideFileBytes);
        for (size_t i = given; i < file.size(); ++i) file[i] = given ? file[i % given] : static_cast<uint8_t>(i);
    }
    writeFuzzBytes(quiz, file.data(), file.size());

    int checked = checkQuiz(quiz, flags & 4);
    if (checked != 0 && checked != 1) std::abort();
    std::filesystem::remove_all(out);
    int exported = exportQuiz(quiz, out, false);
    if (exported != 0 && exported != 1) std::abort();
    std::string manifestPath = out + "/manifest.txt";
    if (std::filesystem::exists(manifestPath)) {
        Manifest manifest;
        if (!readManifest(manifestPath, manifest)) std::abort();
    }
    return 0;
}
