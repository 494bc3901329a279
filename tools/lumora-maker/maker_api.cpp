// The maker page's entry points into the slide pipeline: every rule, limit
// and message the page shows comes from here, so the page and lumora-slides
// cannot disagree. Texts go in and out as UTF-8; a returned text stays valid
// until the next call. This is the page's own module: the quiz, its texts
// and its files; its workers make the slides with theirs (slide_api.cpp),
// which the page loads only once it has a picture.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <emscripten/emscripten.h>

#include "data/quiz_format.h"
#include "picture/picture.h"
#include "pipeline/fit.h"
#include "pipeline/picture_part.h"
#include "pipeline/quiz_bytes.h"
#include "pipeline/quiz_page.h"
#include "pipeline/quiz_sheet.h"
#include "pipeline/slide_image.h"
#include "pipeline/slide_naming.h"
#include "pipeline/text_check.h"
#include "pipeline/text_rules.h"
#include "platform/colour.h"
#include "shared_api.h"

// The game's font files, built in (maker_fonts.cpp).
extern const uint8_t MakerSmallFont[];
extern const uint8_t MakerLetters[];

namespace {

// A slide file and its info file are far smaller than this.
constexpr double OpenFileBytes = 1 << 20;

struct Card {
    int id = 0; // the page's
    std::string name;
    std::string info[InfoLines];
    bool pictured = false; // the slide has been made
    SlideImage slide{};
};

std::string title;
std::vector<Card> cards;
QuizBytes opened, saved;
PlayerFiles player;
std::string onePage;
bool fromOpened = false; // saves start from the opened quiz's bytes
std::vector<uint8_t> sheetPixels; // the last quiz sheet drawn

bool hasCard(int card) { return card >= 0 && static_cast<size_t>(card) < cards.size(); }

// Beside its own field a mistake need not quote the text again.
std::string infoMistake(const std::string& text, bool besideItsField = false) {
    if (text.empty()) return "";
    return besideItsField ? fieldMistake("info line", text, QuizText::InfoLine) : textMistake("info line", text, QuizText::InfoLine);
}

// The card's name checked alone and against every other card's, as the
// board would show them.
std::string cardNameMistake(size_t index, bool besideItsField = false) {
    const std::string& name = cards[index].name;
    std::string mistake = nameMistake(name, besideItsField);
    for (size_t other = 0; other < cards.size() && mistake.empty(); ++other)
        if (other != index && !cards[other].name.empty() && sameOnTheBoard(cards[other].name, name))
            mistake = takenNameMistake(name, other + 1, other < index);
    return mistake;
}

std::string countText(size_t count) {
    if (count == SlideCount) return "20 slides";
    std::string text = std::to_string(count) + " of 20 slides";
    if (count > SlideCount) {
        size_t extra = count - SlideCount;
        text += ": the last " + (extra == 1 ? std::string("one is") : std::to_string(extra) + " are") + " left out";
    }
    return text;
}

std::string problems() {
    std::string list;
    auto add = [&](const std::string& problem) {
        if (!problem.empty()) list += problem + "\n";
    };
    if (cards.size() < SlideCount)
        add("a quiz has exactly 20 slides: add " + std::to_string(SlideCount - cards.size()));
    else if (cards.size() > SlideCount)
        add("a quiz has exactly 20 slides: remove " + std::to_string(cards.size() - SlideCount));
    add(textMistake("title", title, QuizText::Title));
    for (size_t i = 0; i < cards.size() && i < SlideCount; ++i) {
        std::string slide = "slide " + std::to_string(i + 1) + ": ";
        if (!cards[i].pictured) add(slide + "its picture is not ready yet");
        std::string name = cardNameMistake(i);
        if (!name.empty()) add(slide + name);
        for (const std::string& line : cards[i].info) {
            std::string info = infoMistake(line);
            if (!info.empty()) add(slide + info);
        }
    }
    return list;
}

} // namespace

// The page's calls: each is kept in the module by its marking, and only
// these are.
extern "C" {

// ---- What the page shows of the quiz's shape and its slides ---------------------

EMSCRIPTEN_KEEPALIVE int lumora_slide_count() { return static_cast<int>(SlideCount); }
EMSCRIPTEN_KEEPALIVE int lumora_info_lines() { return static_cast<int>(InfoLines); }
// A file to open as a quiz over this is refused unread.
EMSCRIPTEN_KEEPALIVE double lumora_open_limit() { return OpenFileBytes; }

// How a slide of the named picture, `width` by `height` as decoded, with this
// fit and part will look poor, in the tool's words; or "".
EMSCRIPTEN_KEEPALIVE const char* lumora_part_warning(const char* fileName, int width, int height, int fit, int turn, int x,
                                                     int y, int cropWidth, int cropHeight) {
    FitMode mode{};
    PicturePart chosen = partOf(turn, x, y, cropWidth, cropHeight);
    if (!fitNamed(fit, mode) || width <= 0 || height <= 0 || !partProblem(width, height, chosen).empty()) return give("");
    int keptWidth = 0, keptHeight = 0;
    partSize(width, height, chosen, keptWidth, keptHeight);
    return give(partWarning(std::string("\"") + fileName + "\"", keptWidth, keptHeight, mode, chosen.cropped));
}

// The slide as the screen shows it: 160 by 100 RGBA pixels, each palette
// entry widened from 6 bits as the screen widens it.
EMSCRIPTEN_KEEPALIVE void lumora_slide_pixels(const uint8_t* slide, uint8_t* rgbaOut) {
    for (size_t p = 0; p < SlidePixels; ++p) {
        const uint8_t* entry = slide + 3 * slide[PaletteBytes + p];
        for (size_t k = 0; k < 3; ++k) rgbaOut[4 * p + k] = platform::widenComponent(entry[k]);
        rgbaOut[4 * p + 3] = 255;
    }
}

// ---- Texts -------------------------------------------------------------------------

EMSCRIPTEN_KEEPALIVE const char* lumora_name_from_file(const char* fileName) { return give(nameFromFileName(fileName)); }
// 1 when a file picked beside a slide file is named as an info file is,
// whatever the letters' case.
EMSCRIPTEN_KEEPALIVE int lumora_is_info_file(const char* fileName) {
    std::string name = fileName;
    std::string suffix = infoFileName("");
    if (name.size() <= suffix.size()) return 0;
    auto upper = [](unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : static_cast<char>(c); };
    return std::equal(suffix.begin(), suffix.end(), name.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [&](char a, char b) { return upper(a) == upper(b); }) ? 1 : 0;
}
// "" when a file the browser says is of the MIME `type` ("": it does not
// say) may be a picture, else why not.
EMSCRIPTEN_KEEPALIVE const char* lumora_type_problem(const char* type) {
    std::string kind = type;
    return give(kind.empty() || kind.rfind("image/", 0) == 0 ? "" : "it is not a picture (" + kind + ")");
}
EMSCRIPTEN_KEEPALIVE int lumora_in_name_order(const char* a, const char* b) { return inNameOrder(a, b) ? 1 : 0; }

// The quiz being made: its title and its cards in order, any number of them
// (those past 20 are left out). The page knows a card by the id it gave it,
// and holds only what the browser alone has (the pictures, the fits, the
// slides' progress).
EMSCRIPTEN_KEEPALIVE void lumora_set_title(const char* text) { title = text; }
EMSCRIPTEN_KEEPALIVE const char* lumora_title() { return title.c_str(); }
EMSCRIPTEN_KEEPALIVE int lumora_card_count() { return static_cast<int>(cards.size()); }
// A new card at the end, without a name, info lines or slide; its index.
EMSCRIPTEN_KEEPALIVE int lumora_add_card(int id) {
    cards.emplace_back();
    cards.back().id = id;
    return lumora_card_count() - 1;
}
EMSCRIPTEN_KEEPALIVE void lumora_remove_card(int card) {
    if (hasCard(card)) cards.erase(cards.begin() + card);
}
EMSCRIPTEN_KEEPALIVE void lumora_swap_cards(int a, int b) {
    if (hasCard(a) && hasCard(b)) std::swap(cards[a], cards[b]);
}
// No title and no cards.
EMSCRIPTEN_KEEPALIVE void lumora_clear_quiz() {
    title.clear();
    cards.clear();
}
EMSCRIPTEN_KEEPALIVE int lumora_card_id(int card) { return hasCard(card) ? cards[card].id : -1; }
// The card's index, or -1.
EMSCRIPTEN_KEEPALIVE int lumora_card_index(int id) {
    for (size_t i = 0; i < cards.size(); ++i)
        if (cards[i].id == id) return static_cast<int>(i);
    return -1;
}
EMSCRIPTEN_KEEPALIVE void lumora_set_name(int card, const char* name) {
    if (hasCard(card)) cards[card].name = name;
}
EMSCRIPTEN_KEEPALIVE const char* lumora_card_name(int card) { return hasCard(card) ? cards[card].name.c_str() : ""; }
EMSCRIPTEN_KEEPALIVE void lumora_set_info(int card, int line, const char* text) {
    if (hasCard(card) && line >= 0 && line < static_cast<int>(InfoLines)) cards[card].info[line] = text;
}
EMSCRIPTEN_KEEPALIVE const char* lumora_card_info(int card, int line) {
    return hasCard(card) && line >= 0 && line < static_cast<int>(InfoLines) ? cards[card].info[line].c_str() : "";
}
// `slide` as lumora_make_slide gives it, or null while it is being made.
EMSCRIPTEN_KEEPALIVE void lumora_set_slide(int card, const uint8_t* slide) {
    if (!hasCard(card)) return;
    cards[card].pictured = slide != nullptr;
    if (slide) {
        std::memcpy(cards[card].slide.palette, slide, PaletteBytes);
        std::memcpy(cards[card].slide.image, slide + PaletteBytes, SlidePixels);
    }
}
// 1 when the card's slide is made; then lumora_card_slide writes it into
// `slideOut`, as lumora_make_slide does.
EMSCRIPTEN_KEEPALIVE int lumora_card_pictured(int card) { return hasCard(card) && cards[card].pictured ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE void lumora_card_slide(int card, uint8_t* slideOut) {
    if (!lumora_card_pictured(card)) return;
    std::memcpy(slideOut, cards[card].slide.palette, PaletteBytes);
    std::memcpy(slideOut + PaletteBytes, cards[card].slide.image, SlidePixels);
}

EMSCRIPTEN_KEEPALIVE const char* lumora_title_problem() { return give(fieldMistake("title", title, QuizText::Title)); }
EMSCRIPTEN_KEEPALIVE const char* lumora_name_problem(int card) {
    return give(card >= 0 && static_cast<size_t>(card) < cards.size() ? cardNameMistake(card, true) : "");
}
EMSCRIPTEN_KEEPALIVE const char* lumora_info_problem(int card, int line) {
    if (card < 0 || static_cast<size_t>(card) >= cards.size() || line < 0 || line >= static_cast<int>(InfoLines))
        return give("");
    return give(infoMistake(cards[card].info[line], true));
}
EMSCRIPTEN_KEEPALIVE int lumora_card_left_out(int card) { return card >= static_cast<int>(SlideCount) ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE const char* lumora_count_text() { return give(countText(cards.size())); }
// What players would notice in the slides of the quiz (the first 20):
// some with info lines and some without. It does not stop saving.
EMSCRIPTEN_KEEPALIVE const char* lumora_info_warning() {
    std::vector<size_t> without;
    size_t slides = std::min(cards.size(), size_t{SlideCount});
    for (size_t i = 0; i < slides; ++i)
        if (std::all_of(std::begin(cards[i].info), std::end(cards[i].info), [](const std::string& line) { return line.empty(); }))
            without.push_back(i);
    std::string warning = missingInfoWarning(without, slides);
    return give(warning.empty() ? "" : "warning: " + warning);
}

// ---- The quiz's files ------------------------------------------------------------

// Writes both files from the cards; "" when done, else the list of what is
// wrong (nothing is written then).
EMSCRIPTEN_KEEPALIVE const char* lumora_save() {
    std::string list = problems();
    if (!list.empty()) return give(list);
    if (fromOpened) saved = opened;
    else startQuiz(saved);
    putTitle(saved, title);
    for (size_t i = 0; i < SlideCount; ++i) {
        putSlide(saved, i, cards[i].slide);
        putName(saved, i, cards[i].name);
        for (size_t line = 0; line < InfoLines; ++line) putInfoLine(saved, i, line, cards[i].info[line]);
    }
    return give("");
}
EMSCRIPTEN_KEEPALIVE const uint8_t* lumora_saved_quiz() { return saved.slides.data(); }
EMSCRIPTEN_KEEPALIVE int lumora_saved_quiz_size() { return static_cast<int>(saved.slides.size()); }
EMSCRIPTEN_KEEPALIVE const uint8_t* lumora_saved_info() { return saved.info.data(); }
// 0 when no slide has info text: then there is no info file.
EMSCRIPTEN_KEEPALIVE int lumora_saved_info_size() { return hasInfoText(saved) ? static_cast<int>(saved.info.size()) : 0; }
EMSCRIPTEN_KEEPALIVE const char* lumora_quiz_file_name() { return give(quizFileName(title)); }
EMSCRIPTEN_KEEPALIVE const char* lumora_info_file_name() { return give(infoFileName(quizFileName(title))); }

// Takes a slide file and its info file (`infoSize` 0: none) as the quiz to
// edit; "" when they are one, else why not. Saving then starts from its
// bytes, and lumora_cards_from_opened makes it the quiz being made.
EMSCRIPTEN_KEEPALIVE const char* lumora_open(const uint8_t* quiz, int quizSize, const uint8_t* info, int infoSize) {
    std::vector<uint8_t> slides(quiz, quiz + (quizSize > 0 ? quizSize : 0));
    std::vector<uint8_t> lines(info, info + (infoSize > 0 ? infoSize : 0));
    QuizBytes candidate;
    std::string problem = openQuiz(slides, lines, candidate);
    if (!problem.empty()) return give(problem);
    opened = candidate;
    fromOpened = true;
    return give("");
}
// A quiz made from pictures starts from empty bytes again.
EMSCRIPTEN_KEEPALIVE void lumora_forget_opened() { fromOpened = false; }
// The opened quiz's title and slides as the quiz being made, its cards
// given the ids from `firstId` on.
EMSCRIPTEN_KEEPALIVE void lumora_cards_from_opened(int firstId) {
    title = titleOf(opened);
    cards.assign(SlideCount, Card{});
    for (size_t i = 0; i < SlideCount; ++i) {
        Card& card = cards[i];
        card.id = firstId + static_cast<int>(i);
        card.name = nameOf(opened, i);
        for (size_t line = 0; line < InfoLines; ++line) card.info[line] = infoLineOf(opened, i, line);
        slideOf(opened, i, card.slide);
        card.pictured = true;
    }
}

// ---- On paper ------------------------------------------------------------------------

// The quiz last saved as lumora-slides sheet draws it: `size` gets its width
// and height in screen pixels (each to be shown SheetAcross by SheetDown
// wide, the screen's shape) and the RGBA pixels are written to the place
// returned, valid until the next call.
EMSCRIPTEN_KEEPALIVE const uint8_t* lumora_sheet(int* size) {
    QuizSheet sheet;
    std::vector<uint8_t> info = saved.info;
    drawQuizSheet(saved.slides, hasInfoText(saved) ? &info : nullptr, MakerSmallFont, MakerLetters, sheet);
    sheetPixels.resize(sheet.pixels.size() * 4);
    for (size_t p = 0; p < sheet.pixels.size(); ++p) {
        std::memcpy(&sheetPixels[p * 4], sheet.pixels[p].data(), 3);
        sheetPixels[p * 4 + 3] = 255;
    }
    size[0] = sheet.width, size[1] = sheet.height, size[2] = SheetAcross, size[3] = SheetDown;
    return sheetPixels.data();
}

// ---- The one-file page ------------------------------------------------------------

// The web player's files the page fetches beside itself, by number.
EMSCRIPTEN_KEEPALIVE int lumora_player_file_count() { return static_cast<int>(std::size(PlayerParts)); }
EMSCRIPTEN_KEEPALIVE const char* lumora_player_file_name(int which) {
    return which >= 0 && which < lumora_player_file_count() ? PlayerParts[which].name : "";
}
// The file numbered `which`, as the page fetched it.
EMSCRIPTEN_KEEPALIVE void lumora_set_player_file(int which, const uint8_t* bytes, int size) {
    if (which < 0 || which >= lumora_player_file_count()) return;
    (player.*PlayerParts[which].bytes).assign(bytes, bytes + (size > 0 ? size : 0));
}

// The page that plays the quiz last saved, as lumora-slides page writes it
// for those files; "" when made, else why not.
EMSCRIPTEN_KEEPALIVE const char* lumora_make_page() {
    std::string name = quizFileName(title);
    std::vector<uint8_t> info = saved.info;
    bool withInfo = hasInfoText(saved);
    PlayerFiles files = player;
    std::string html(files.html.begin(), files.html.end());
    if (html.find(PlayerStyleTag) == std::string::npos) files.style.clear();
    if (html.find(PlayerIconTag) == std::string::npos) files.icon.clear();
    if (!quizPage(files, name, saved.slides, withInfo ? &info : nullptr, onePage))
        return give("index.html beside this page is not a Lumora player page");
    return give("");
}
EMSCRIPTEN_KEEPALIVE const uint8_t* lumora_page_data() { return reinterpret_cast<const uint8_t*>(onePage.data()); }
EMSCRIPTEN_KEEPALIVE int lumora_page_size() { return static_cast<int>(onePage.size()); }
EMSCRIPTEN_KEEPALIVE const char* lumora_page_file_name() {
    std::string name = quizFileName(title);
    return give(name.substr(0, name.size() - 4) + ".html");
}

} // extern "C"
