// sheet: the whole quiz on one picture, to check before sharing it: the 20
// slides in a 4 by 5 grid, each under its answer name and above its info
// lines, drawn as the game draws them (its font, spacing and colours) and
// shown as a player sees the screen, every pixel 1.2 times as tall as wide.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

#include <spng.h>

#include "commands/commands.h"
#include "commands/file_bytes.h"
#include "commands/output_guard.h"
#include "commands/program_files.h"
#include "data/field_text.h"
#include "data/font_file.h"
#include "data/quiz_format.h"
#include "gfx/text_style.h"
#include "pipeline/fit.h"
#include "platform/colour.h"
#include "platform/platform.h"
#include "screens/colours.h"
#include "screens/layout.h"
#include "screens/text_metrics.h"
#include "screens/text_placement.h"

namespace {

// The sheet in screen pixels; each becomes Across by Down pixels of the
// picture, the screen's shape.
constexpr int Across = 5, Down = 6;
static_assert(static_cast<double>(Down) / Across == SlidePixelAspect);

constexpr int Columns = 4, Rows = 5;
constexpr int Margin = 8, Gap = 8;
constexpr int GlyphHeight = 8;
constexpr int TitleHeight = GlyphHeight + Gap;
constexpr int NameHeight = ButtonHeight;                         // a strip of the answer board
constexpr int InfoHeight = InfoLinePitch * InfoLines + 2;        // the side panel's lines
constexpr int CellWidth = SlideWidth, CellHeight = NameHeight + SlideHeight + InfoHeight;
constexpr int SheetWidth = 2 * Margin + Columns * CellWidth + (Columns - 1) * Gap;
constexpr int SheetHeight = 2 * Margin + TitleHeight + Rows * CellHeight + (Rows - 1) * Gap;
static_assert(Columns * Rows == SlideCount);

using Rgb = std::array<uint8_t, 3>;

struct Sheet {
    std::vector<Rgb> pixels = std::vector<Rgb>(SheetWidth * SheetHeight);
    std::array<Rgb, 16> interface{}; // registers 0 to 15 as the game sets them
    uint8_t font[FontTableBytes] = {};

    void put(int x, int y, const Rgb& colour) {
        if (x >= 0 && x < SheetWidth && y >= 0 && y < SheetHeight) pixels[static_cast<size_t>(y * SheetWidth + x)] = colour;
    }
    void fill(int left, int top, int width, int height, int16_t colour) {
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + width; ++x) put(x, y, interface[static_cast<size_t>(colour)]);
    }
    // Drawn by the game's own text code on its screen, where the line starts
    // TextRoom pixels in whatever its place on the sheet, then each inked
    // pixel is copied across.
    void text(int x, int y, const std::string& line, int16_t colour) {
        constexpr int TextRoom = 64;
        uint8_t* screen = platform::framebuffer();
        const uint8_t paper = colour == 0 ? 1 : 0;
        std::memset(screen, paper, static_cast<size_t>(platform::FramebufferWidth) * GlyphHeight);
        platform::setCharacterTable(font, FontTableBytes);
        setTextColours(colour, paper);
        drawSmallText(TextRoom, 0, line.c_str());
        for (int row = 0; row < GlyphHeight; ++row)
            for (int column = 0; column < platform::FramebufferWidth; ++column)
                if (screen[row * platform::FramebufferWidth + column] != paper)
                    put(x - TextRoom + column, y + row, interface[static_cast<size_t>(colour)]);
    }
};

Rgb widened(const uint8_t* entry) {
    return {platform::widenComponent(entry[0]), platform::widenComponent(entry[1]), platform::widenComponent(entry[2])};
}

void setInterfaceColours(Sheet& sheet) {
    auto set = [&](const InterfaceColour& c) {
        const uint8_t entry[3] = {static_cast<uint8_t>(c.red), static_cast<uint8_t>(c.green), static_cast<uint8_t>(c.blue)};
        sheet.interface[static_cast<size_t>(c.entry)] = widened(entry);
    };
    for (const InterfaceColour& c : ModeDefaultColours) set(c);
    for (const InterfaceColour& c : InterfacePalette) set(c);
}

// One slide with its name above and its info panel below, as the board and
// the side panel show them; without an info file, the panel says so as F1 does.
void drawCell(Sheet& sheet, const std::vector<uint8_t>& quiz, const std::vector<uint8_t>* info, size_t slide) {
    int left = Margin + static_cast<int>(slide % Columns) * (CellWidth + Gap);
    int top = Margin + TitleHeight + static_cast<int>(slide / Columns) * (CellHeight + Gap);
    const uint8_t* record = quiz.data() + recordOffset(slide);
    std::string name = readField(record + SlideNameOffset, NameBytes).text;
    sheet.text(smallCentredTextX(static_cast<int16_t>(left + CellWidth / 2 - 8), name), top + AnswerNameTop - BoardTop, name, Blue);

    int slideTop = top + NameHeight;
    for (int y = 0; y < SlideHeight; ++y)
        for (int x = 0; x < SlideWidth; ++x) {
            uint8_t index = record[SlideImageOffset + static_cast<size_t>(y * SlideWidth + x)];
            // Registers 0 to 15 show the interface's colours, not the slide's.
            sheet.put(left + x, slideTop + y, index < FirstSlideColour ? sheet.interface[index] : widened(record + 3 * index));
        }

    int panelTop = slideTop + SlideHeight;
    sheet.fill(left, panelTop, CellWidth, InfoHeight, PanelWhite);
    int16_t centre = static_cast<int16_t>(left + CellWidth / 2 - 8);
    if (!info) {
        sheet.text(smallCentredTextX(centre, NoInfoNotice), panelTop + 1 + NoInfoNoticeTop - InfoLineTop, NoInfoNotice, Red);
        return;
    }
    for (size_t k = 0; k < InfoLines; ++k) {
        std::string line = readField(info->data() + infoLineOffset(slide, k), InfoLineBytes).text;
        sheet.text(smallCentredTextX(centre, line), panelTop + 1 + InfoLinePitch * static_cast<int>(k), line, Red);
    }
}

// Every sheet pixel as Across by Down pixels, in a PNG of 8-bit RGB.
bool encodePng(const Sheet& sheet, std::vector<uint8_t>& png, std::string& error) {
    spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
    if (!ctx) return error = "out of memory", false;
    spng_ihdr header = {};
    header.width = SheetWidth * Across;
    header.height = SheetHeight * Down;
    header.bit_depth = 8;
    header.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
    std::vector<uint8_t> row(header.width * 3);
    int status = spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
    if (!status) status = spng_set_ihdr(ctx, &header);
    if (!status) status = spng_encode_image(ctx, nullptr, 0, SPNG_FMT_PNG, SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE);
    for (int y = 0; !status && y < SheetHeight; ++y) {
        for (int x = 0; x < SheetWidth; ++x)
            for (int a = 0; a < Across; ++a)
                std::memcpy(&row[static_cast<size_t>((x * Across + a) * 3)], sheet.pixels[static_cast<size_t>(y * SheetWidth + x)].data(), 3);
        for (int d = 0; !status && d < Down; ++d) {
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

int fail(const std::string& what) {
    std::fprintf(stderr, "lumora-slides: %s\n", what.c_str());
    return 1;
}

} // namespace

int sheetQuiz(const std::string& quizPath, const std::string& outPath, bool force) {
    std::vector<uint8_t> quiz, info;
    uintmax_t size = 0;
    if (!readFileStart(quizPath, 0, quiz, size)) return fail(inQuotes(quizPath) + ": " + unreadableReason(quizPath));
    if (!readFileStart(quizPath, SlideFileBytes, quiz, size) || size < SlideFileBytes ||
        !std::equal(SlideMagic, SlideMagic + MagicBytes, quiz.begin()))
        return fail(inQuotes(quizPath) + ": not a complete slide file (see lumora-slides check)");
    std::string infoPath = infoFileName(quizPath);
    bool haveInfo = fileExists(infoPath);
    if (haveInfo && !readFileStart(infoPath, InfoSetBytes, info, size))
        return fail(inQuotes(infoPath) + ": " + unreadableReason(infoPath, "info file"));
    info.resize(InfoSetBytes, 0); // the game reads what there is of it

    Sheet sheet;
    setTextStyle(1, 0, static_cast<int16_t>(GlyphHeight)); // upright, transparent, 8 rows a glyph
    std::string fontPath = smallFontFile(FontFileName);
    std::vector<uint8_t> font;
    if (fontPath.empty() || !readFileStart(fontPath, FontFileBytes, font, size) || size != FontFileBytes)
        return fail(std::string(FontFileName) + ", the game's font, is not in the current folder nor in " +
                    inQuotes(dataFolder()) + "; run lumora-slides from the folder that holds it");
    std::memcpy(sheet.font + 32 * GlyphHeight, font.data(), FontFileBytes);
    // Without LETTERS.FNT the code page's letters are blanks, as in the game.
    std::string lettersPath = smallFontFile(LettersFileName);
    if (!lettersPath.empty() && readFileStart(lettersPath, LettersFileBytes, font, size) && size == LettersFileBytes)
        std::memcpy(sheet.font + FirstLetterCode * GlyphHeight, font.data(), LettersFileBytes);
    setInterfaceColours(sheet);
    sheet.fill(0, 0, SheetWidth, SheetHeight, BoardGrey);
    std::string title = readField(quiz.data() + TitleOffset, TitleBytes).text;
    sheet.text(smallCentredTextX(static_cast<int16_t>(SheetWidth / 2 - 8), title), Margin, title, Black);
    for (size_t i = 0; i < SlideCount; ++i) drawCell(sheet, quiz, haveInfo ? &info : nullptr, i);

    InputFiles inputs;
    inputs.add(quizPath, "the quiz the sheet shows");
    if (haveInfo) inputs.add(infoPath, "the info file of the quiz");
    inputs.add(fontPath, "the game's font");
    const OutputRule rule{"the sheet", "a PNG picture", isPngPicture, "name another file after -o"};
    OutputPlace place;
    std::string problem = outputProblem(outPath, place, rule, inputs, force);
    if (!problem.empty()) return fail(problem);
    std::vector<uint8_t> png;
    std::string error;
    PendingFile pending;
    if (!encodePng(sheet, png, error) || !writePending(place, png, pending, error) || !commitPending(pending, error))
        return fail(error);
    std::printf("lumora-slides: wrote %s (%d by %d pixels)\n", inQuotes(outPath).c_str(), SheetWidth * Across,
                SheetHeight * Down);
    return 0;
}
