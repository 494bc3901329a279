/*
 * Draws a quiz into one RGB picture: a title line, then a grid of cells with name, picture and
 * info panel. drawQuizSheet prepares the text style, font and interface colours, paints the
 * background and calls drawCell for each slide. Text is first drawn on the platform's framebuffer
 * and then copied over, so the screen's top rows and the text settings are changed by a call. The
 * files are read at fixed offsets without size checks, so they must be complete.
 */
#include "pipeline/quiz_sheet.h"

#include <cstring>
#include <string>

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

// 6 / 5 = 1.2 has to match the aspect of a slide's pixels, or the pictures would look stretched
// when the sheet is shown at this scale.
static_assert(static_cast<double>(SheetDown) / SheetAcross == SlidePixelAspect);

constexpr int Columns = 4, Rows = 5;
constexpr int Margin = 8, Gap = 8;
constexpr int GlyphHeight = 8;
constexpr int TitleHeight = GlyphHeight + Gap;
constexpr int NameHeight = ButtonHeight;                         // a strip of the answer board
// Lines start one row below the panel's top, which takes one of the two extra rows.
constexpr int InfoHeight = InfoLinePitch * InfoLines + 2;        // the side panel's lines
constexpr int CellWidth = SlideWidth, CellHeight = NameHeight + SlideHeight + InfoHeight;
constexpr int SheetWidth = 2 * Margin + Columns * CellWidth + (Columns - 1) * Gap;
constexpr int SheetHeight = 2 * Margin + TitleHeight + Rows * CellHeight + (Rows - 1) * Gap;
// drawCell finds a cell from the slide's number alone, so the grid needs exactly one place for
// each slide.
static_assert(Columns * Rows == SlideCount);

using Rgb = std::array<uint8_t, 3>;

// The font and interface colours start as zeros, so both have to be filled in before anything is
// drawn.
struct Sheet {
    std::vector<Rgb> pixels = std::vector<Rgb>(SheetWidth * SheetHeight);
    std::array<Rgb, 16> interface{}; // registers 0 to 15 as the game sets them
    uint8_t font[FontTableBytes] = {};

    // Pixels outside the sheet are dropped, so fill and text may run over its edges.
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
        // The paper must differ from the ink, since the copy below tells inked pixels by that
        // difference alone. Ink 0 gets paper 1; other inks get paper 0.
        const uint8_t paper = colour == 0 ? 1 : 0;
        std::memset(screen, paper, static_cast<size_t>(platform::FramebufferWidth) * GlyphHeight);
        platform::setCharacterTable(font, FontTableBytes);
        setTextColours(colour, paper);
        drawSmallText(TextRoom, 0, line.c_str());
        // Screen column 64 lands on x: for x = 100, column 70 goes to 106, and ink left of the
        // start, at column 60, goes to 96. Ink past the screen's right edge is not copied.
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
    // Set second, so these win where both tables name the same register.
    for (const InterfaceColour& c : InterfacePalette) set(c);
}

// One slide with its name above and its info panel below, as the board and
// the side panel show them; without an info file, the panel says so as F1 does.
void drawCell(Sheet& sheet, const std::vector<uint8_t>& quiz, const std::vector<uint8_t>* info, size_t slide) {
    // Slides fill the grid row by row: slide index 6 is in column 2 of row 1, so its top is 8 + 16
    // + (CellHeight + 8).
    int left = Margin + static_cast<int>(slide % Columns) * (CellWidth + Gap);
    int top = Margin + TitleHeight + static_cast<int>(slide / Columns) * (CellHeight + Gap);
    const uint8_t* record = quiz.data() + recordOffset(slide);
    std::string name = readField(record + SlideNameOffset, NameBytes).text;
    // The name's height on the game's board, taken relative to the board's top, becomes its height
    // within this cell's strip.
    sheet.text(smallCentredTextX(static_cast<int16_t>(left + CellWidth / 2 - 8), name), top + AnswerNameTop - BoardTop, name, Blue);

    int slideTop = top + NameHeight;
    for (int y = 0; y < SlideHeight; ++y)
        for (int x = 0; x < SlideWidth; ++x) {
            // The record begins with the palette, three bytes an entry, so a pixel's colour is at
            // 3 * index.
            uint8_t index = record[SlideImageOffset + static_cast<size_t>(y * SlideWidth + x)];
            // Registers 0 to 15 show the interface's colours, not the slide's.
            sheet.put(left + x, slideTop + y, index < FirstSlideColour ? sheet.interface[index] : widened(record + 3 * index));
        }

    int panelTop = slideTop + SlideHeight;
    sheet.fill(left, panelTop, CellWidth, InfoHeight, PanelWhite);
    int16_t centre = static_cast<int16_t>(left + CellWidth / 2 - 8);
    if (!info) {
        // Keeps the notice's distance from the first info line, which here starts at panelTop + 1.
        sheet.text(smallCentredTextX(centre, NoInfoNotice), panelTop + 1 + NoInfoNoticeTop - InfoLineTop, NoInfoNotice, Red);
        return;
    }
    for (size_t k = 0; k < InfoLines; ++k) {
        std::string line = readField(info->data() + infoLineOffset(slide, k), InfoLineBytes).text;
        sheet.text(smallCentredTextX(centre, line), panelTop + 1 + InfoLinePitch * static_cast<int>(k), line, Red);
    }
}

} // namespace

void drawQuizSheet(const std::vector<uint8_t>& quiz, const std::vector<uint8_t>* info, const uint8_t* smallFont,
                   const uint8_t* letters, QuizSheet& out) {
    Sheet sheet;
    setTextStyle(1, 0, static_cast<int16_t>(GlyphHeight)); // upright, transparent, 8 rows a glyph
    // The table holds 8 bytes for each character code, so the font file, starting with code 32,
    // goes in at byte 256. Codes that neither file fills stay zero and draw blank.
    std::memcpy(sheet.font + 32 * GlyphHeight, smallFont, FontFileBytes);
    if (letters) std::memcpy(sheet.font + FirstLetterCode * GlyphHeight, letters, LettersFileBytes);
    setInterfaceColours(sheet);
    // Covers the entire sheet, so it has to come after the colours are set and before any text or
    // cell is drawn.
    sheet.fill(0, 0, SheetWidth, SheetHeight, BoardGrey);
    std::string title = readField(quiz.data() + TitleOffset, TitleBytes).text;
    sheet.text(smallCentredTextX(static_cast<int16_t>(SheetWidth / 2 - 8), title), Margin, title, Black);
    for (size_t i = 0; i < SlideCount; ++i) drawCell(sheet, quiz, info, i);
    out.width = SheetWidth, out.height = SheetHeight;
    out.pixels = std::move(sheet.pixels);
}
