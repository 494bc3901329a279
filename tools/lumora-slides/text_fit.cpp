#include "text_fit.h"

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

std::string problem(const TextColumns& text, const Room& room) {
    if (text.right < text.left || (text.left >= room.left && text.right <= room.right)) return "";
    int width = text.right - text.left + 1, space = room.right - room.left + 1;
    std::string measure = std::to_string(width) + " pixels wide";
    if (width > space) return measure + ", " + std::to_string(space) + " fit " + room.in;
    // Centred by its number of characters rather than by its width, a text
    // of many narrow letters can start too far left.
    return measure + ", but where the screen puts it (x " + std::to_string(text.left) + " to " +
           std::to_string(text.right) + ") it runs past the " + (text.left < room.left ? "left" : "right") +
           " of " + room.place + " (x " + std::to_string(room.left) + " to " + std::to_string(room.right) + ")";
}

std::string firstProblem(const std::string& a, const std::string& b) { return a.empty() ? b : a; }

} // namespace

std::string fitProblem(QuizText kind, const std::string& text) {
    switch (kind) {
    case QuizText::Title:
        return firstProblem(problem(stringColumns(centredTextX(TitleScreenTitleX, text), text), titleScreen()),
                            problem(stringColumns(centredTextX(TitlePanelTitleX, text), text), titlePanel()));
    case QuizText::Name:
        return firstProblem(problem(smallTextColumns(0, text), button()),
                            problem(smallTextColumns(smallCentredTextX(SidePanelCentre, text), text),
                                    sidePanel("in the result panel", "the result panel")));
    case QuizText::InfoLine:
        return problem(smallTextColumns(smallCentredTextX(SidePanelCentre, text), text),
                       sidePanel("in the side panel", "the side panel"));
    }
    return "";
}
