// sheet: the whole quiz on one picture, to check before sharing it: the 20
// slides in a 4 by 5 grid, each under its answer name and above its info
// lines, drawn as the game draws them (its font, spacing and colours) and
// shown as a player sees the screen, every pixel 1.2 times as tall as wide.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include <spng.h>

#include "commands/commands.h"
#include "commands/file_bytes.h"
#include "commands/output_guard.h"
#include "commands/program_files.h"
#include "commands/tool_messages.h"
#include "data/font_file.h"
#include "data/quiz_format.h"
#include "pipeline/quiz_sheet.h"

namespace {

// Every sheet pixel as SheetAcross by SheetDown pixels, in a PNG of 8-bit RGB.
bool encodePng(const QuizSheet& sheet, std::vector<uint8_t>& png, std::string& error) {
    spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
    if (!ctx) return error = "out of memory", false;
    spng_ihdr header = {};
    header.width = static_cast<uint32_t>(sheet.width * SheetAcross);
    header.height = static_cast<uint32_t>(sheet.height * SheetDown);
    header.bit_depth = 8;
    header.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
    std::vector<uint8_t> row(header.width * 3);
    int status = spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
    if (!status) status = spng_set_ihdr(ctx, &header);
    if (!status) status = spng_encode_image(ctx, nullptr, 0, SPNG_FMT_PNG, SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE);
    for (int y = 0; !status && y < sheet.height; ++y) {
        for (int x = 0; x < sheet.width; ++x)
            for (int a = 0; a < SheetAcross; ++a)
                std::memcpy(&row[static_cast<size_t>((x * SheetAcross + a) * 3)],
                            sheet.pixels[static_cast<size_t>(y * sheet.width + x)].data(), 3);
        for (int d = 0; !status && d < SheetDown; ++d) {
            status = spng_encode_row(ctx, row.data(), row.size());
            if (status == SPNG_EOI) status = 0;
        }
    }
    size_t size = 0;
    void* bytes = status ? nullptr : spng_get_png_buffer(ctx, &size, &status);
    if (bytes) png.assign(static_cast<uint8_t*>(bytes), static_cast<uint8_t*>(bytes) + size);
    std::free(bytes);
    if (!bytes) error = std::string("the picture could not be encoded: ") + spng_strerror(status);
    spng_ctx_free(ctx);
    return bytes != nullptr;
}

} // namespace

int sheetQuiz(const std::string& quizPath, const std::string& outPath, bool force) {
    std::vector<uint8_t> quiz, info;
    uintmax_t size = 0;
    if (!readFileStart(quizPath, 0, quiz, size)) return commandFailed(quotedPath(quizPath) + ": " + unreadableReason(quizPath));
    if (!readFileStart(quizPath, SlideFileBytes, quiz, size) || size < SlideFileBytes ||
        !std::equal(SlideMagic, SlideMagic + MagicBytes, quiz.begin()))
        return commandFailed(quotedPath(quizPath) + ": not a complete slide file (see lumora-slides check)");
    std::string infoPath = infoFileName(quizPath);
    bool haveInfo = fileExists(infoPath);
    if (haveInfo && !readFileStart(infoPath, InfoSetBytes, info, size))
        return commandFailed(quotedPath(infoPath) + ": " + unreadableReason(infoPath, "info file"));
    info.resize(InfoSetBytes, 0); // the game reads what there is of it

    std::string fontPath = smallFontFile(FontFileName);
    std::vector<uint8_t> font, letters;
    if (fontPath.empty() || !readFileStart(fontPath, FontFileBytes, font, size) || size != FontFileBytes)
        return commandFailed(quotedPath(FontFileName) + ", the game's font, is not in the current folder nor in " +
                    quotedPath(dataFolder()) + "; run lumora-slides from the folder that holds it");
    // Without LETTERS.FNT the code page's letters are blanks, as in the game.
    std::string lettersPath = smallFontFile(LettersFileName);
    bool haveLetters = !lettersPath.empty() && readFileStart(lettersPath, LettersFileBytes, letters, size) &&
                       size == LettersFileBytes;
    QuizSheet sheet;
    drawQuizSheet(quiz, haveInfo ? &info : nullptr, font.data(), haveLetters ? letters.data() : nullptr, sheet);

    InputFiles inputs;
    inputs.add(quizPath, "the quiz the sheet shows");
    if (haveInfo) inputs.add(infoPath, "the info file of the quiz");
    inputs.add(fontPath, "the game's font");
    const OutputRule rule{"the sheet", "a PNG picture", isPngPicture, "name another file after -o"};
    OutputPlace place;
    std::string problem = outputProblem(outPath, place, rule, inputs, force);
    if (!problem.empty()) return commandFailed(problem);
    std::vector<uint8_t> png;
    std::string error;
    if (!encodePng(sheet, png, error) || !writeInPlace(place, png, error)) return commandFailed(error);
    tellDone("wrote " + quotedPath(outPath) + " (" + std::to_string(sheet.width * SheetAcross) + " by " +
             std::to_string(sheet.height * SheetDown) + " pixels)");
    return 0;
}
