#include "pipeline/text_fit.h"

#include <algorithm>
#include <vector>

#include "data/code_page.h"
#include "data/quiz_format.h"
#include "screens/layout.h"
#include "screens/text_metrics.h"

namespace {

// A place a text is shown: its columns, both included.
struct Room {
    const char* in;    // "on a button"
    const char* place; // "a button"
    int left;
    int right;
};

// A name starts this many blank columns right of its button's left edge (it
// is drawn at the pitch's multiple): texts keep the same gap from the other
// edges of their places.
int gap() { return smallTextColumns(0, "A").left - BoardLeft - 1; }

// The first button's columns less the gaps; every button has the same room.
Room button() { return {"on a button", "a button", BoardLeft + 1 + gap(), BoardLeft + ButtonWidth - 2 - gap()}; }
// From beside the slide window's frame to the upper panel's right edge.
Room sidePanel(const char* in, const char* place) {
    return {in, place, SidePanelLeft + gap(), UpperPanelRight - gap()};
}
// Inside the frames: the title's cells are painted whole and may reach them.
Room titleScreen() { return {"in the title screen's box", "the title screen's box", TitleFrameLeft + 1, TitleFrameRight - 1}; }
Room titlePanel() {
    return {"in the title box of the menu and the score screen", "the title box of the menu and the score screen",
            TitlePanelFrameLeft + 1, TitlePanelFrameRight - 1};
}

// A text where the screen puts it, in one of its places.
struct Placed {
    TextColumns text;
    Room room;
    int width() const { return text.right < text.left ? 0 : text.right - text.left + 1; }
    int space() const { return room.right - room.left + 1; }
    bool fits() const { return width() == 0 || (text.left >= room.left && text.right <= room.right); }
};

// Every place the text is shown, the tightest first.
std::vector<Placed> places(QuizText kind, const std::string& text) {
    switch (kind) {
    case QuizText::Title:
        return {{stringColumns(centredTextX(TitleScreenTitleX, text), text), titleScreen()},
                {stringColumns(centredTextX(TitlePanelTitleX, text), text), titlePanel()}};
    case QuizText::Name:
        return {{smallTextColumns(0, text), button()},
                {smallTextColumns(smallCentredTextX(SidePanelCentre, text), text),
                 sidePanel("in the result panel", "the result panel")}};
    case QuizText::InfoLine:
        return {{smallTextColumns(smallCentredTextX(SidePanelCentre, text), text),
                 sidePanel("in the side panel", "the side panel")}};
    }
    return {};
}

// The first place the text does not fit, or the tightest when it fits all.
Placed firstMisfit(QuizText kind, const std::string& text) {
    std::vector<Placed> all = places(kind, text);
    for (const Placed& placed : all)
        if (!placed.fits()) return placed;
    return all.front();
}

// Centred by its number of characters rather than by its width, a text of
// many narrow letters can start too far left though it is narrow enough.
std::string position(const Placed& placed) {
    return "where the screen puts it (x " + std::to_string(placed.text.left) + " to " +
           std::to_string(placed.text.right) + ") it runs past the " +
           (placed.text.left < placed.room.left ? "left" : "right") + " of " + placed.room.place + " (x " +
           std::to_string(placed.room.left) + " to " + std::to_string(placed.room.right) + ")";
}

size_t maxBytes(QuizText kind) {
    return kind == QuizText::Title ? TitleTextMax : kind == QuizText::Name ? NameTextMax : InfoTextMax;
}

bool fitsWhole(QuizText kind, const std::string& bytes) {
    return bytes.size() <= maxBytes(kind) && firstMisfit(kind, bytes).fits();
}

// The longest beginning of the text (the code page's bytes) that fits.
std::string beginningBytes(QuizText kind, const std::string& text) {
    std::string part = text.substr(0, std::min(text.size(), maxBytes(kind)));
    while (!part.empty() && !fitsWhole(kind, part)) part.pop_back();
    bool cutInAWord = part.size() < text.size() && text[part.size()] != ' ';
    size_t space = part.rfind(' ');
    if (cutInAWord && space != std::string::npos) part.resize(space);
    while (!part.empty() && part.back() == ' ') part.pop_back();
    return part;
}

} // namespace

// The texts come as UTF-8 and are measured in the code page's bytes, one a
// glyph, as the screens draw them.
std::string fitProblem(QuizText kind, const std::string& utf8Text) {
    Placed placed = firstMisfit(kind, codePageText(utf8Text));
    if (placed.fits()) return "";
    std::string measure = std::to_string(placed.width()) + " pixels wide";
    if (placed.width() > placed.space()) return measure + ", " + std::to_string(placed.space()) + " fit " + placed.room.in;
    return measure + ", but " + position(placed);
}

std::string fittingBeginning(QuizText kind, const std::string& utf8Text) {
    return codePageToUtf8(beginningBytes(kind, codePageText(utf8Text)));
}

std::string sizeProblem(QuizText kind, const std::string& utf8Text) {
    std::string text = codePageText(utf8Text);
    Placed placed = firstMisfit(kind, text);
    bool tooLong = text.size() > maxBytes(kind), tooWide = placed.width() > placed.space();
    if (!tooLong && placed.fits()) return "";
    std::string pixels = std::to_string(placed.width()) + " pixels wide, " + std::to_string(placed.space()) + " fit";
    std::string bytes = std::to_string(text.size()) + " bytes long, at most " + std::to_string(maxBytes(kind));
    std::string what, measures;
    // What to shorten it to comes first; the measures in brackets are those
    // of what is wrong alone.
    if (tooWide) {
        what = std::string("too long for ") + placed.room.place;
        measures = tooLong ? pixels + "; " + bytes : pixels;
    } else if (tooLong) {
        what = "too long";
        measures = bytes;
    } else {
        what = "does not fit: " + position(placed);
        measures = std::to_string(placed.width()) + " pixels wide; " + bytes;
    }
    std::string beginning = codePageToUtf8(beginningBytes(kind, text));
    return what + ": " + (beginning.empty() ? "" : "\"" + beginning + "\" fits ") + "(" + measures + ")";
}
