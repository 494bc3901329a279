/*
 * Keeps the one game in a global and answers questions about it. newGame fills it, then joins,
 * turns, answers and reveals change it; scores and ranks are worked out from the stored answers
 * whenever asked. The refusal functions do the checking, and joinPupil and recordAnswer store what
 * they are given, so callers ask first. There is no lock, so calls must not overlap between
 * threads.
 */
#include "class_game.h"

#include <sys/random.h>

#include <algorithm>
#include <cstdio>

#include "data/code_page.h"
#include "data/slide_draw.h"
#include "quiz_slides.h"

ClassGame game;

namespace {

// getrandom may give fewer bytes than asked for, so the loop goes on from where it stopped.
void randomBytes(uint8_t* out, size_t count) {
    while (count > 0) {
        ssize_t got = getrandom(out, count, 0);
        if (got <= 0) continue; // interrupted; the kernel's pool never runs dry once seeded
        out += got;
        count -= static_cast<size_t>(got);
    }
}

// Uniform in [0, bound), without the bias of a plain remainder.
uint32_t randomBelow(uint32_t bound) {
    // The largest multiple of `bound` that fits; values from there up are drawn again. For 10 it
    // is 4294967290, which drops the last six values that would favour 0 to 5. `bound` must not be
    // 0.
    uint32_t limit = UINT32_MAX - UINT32_MAX % bound;
    uint32_t value;
    do randomBytes(reinterpret_cast<uint8_t*>(&value), sizeof value);
    while (value >= limit);
    return value % bound;
}

// Goes from the end, swapping each item with one at or before its place, possibly itself, which
// makes every order equally likely.
template <typename T> void shuffle(T& items) {
    for (size_t i = items.size(); i > 1; --i) std::swap(items[i - 1], items[randomBelow(static_cast<uint32_t>(i))]);
}

// Tiles for a turn: the right name and others of the board that read differently.
std::array<int, 4> drawTiles(int slide, int count) {
    std::vector<int> others;
    // Comparing names drops the slide itself and also other slides with the same name, which would
    // be right answers too.
    for (int i = 0; i < TurnCount; ++i)
        if (!sameNameIgnoringCase(game.board[i], game.board[slide])) others.push_back(i);
    shuffle(others);
    std::array<int, 4> tiles{slide, NoChoice, NoChoice, NoChoice};
    // With a count of 4 and just two other names, one tile stays NoChoice; the shuffle can put it
    // anywhere among the four, so choicesOfTurn skips it. `count` must be from 1 to 4.
    for (int i = 1; i < count && i - 1 < static_cast<int>(others.size()); ++i) tiles[i] = others[i - 1];
    std::vector<int> drawn(tiles.begin(), tiles.begin() + count);
    shuffle(drawn);
    std::copy(drawn.begin(), drawn.end(), tiles.begin());
    return tiles;
}

std::string csvField(const std::string& text) {
    std::string out = "\"";
    // A quote inside the field is doubled, as CSV wants: a"b becomes "a""b". Going byte by byte
    // works because no part of a longer UTF-8 letter equals a quote.
    for (char c : codePageToUtf8(text)) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

} // namespace

// Each byte gives two digits, so 16 bytes make 32.
std::string randomHex(size_t bytes) {
    std::vector<uint8_t> raw(bytes);
    randomBytes(raw.data(), raw.size());
    std::string out;
    char digits[3];
    for (uint8_t b : raw) {
        std::snprintf(digits, sizeof digits, "%02x", b);
        out += digits;
    }
    return out;
}

void newGame(const GameSettings& settings, const std::array<std::string, SlideCount>& board, const std::string& key) {
    game = ClassGame{};
    game.settings = settings;
    // drawTiles reads the names from `game`, so the board must be in place before the tiles are
    // drawn below.
    game.board = board;
    int lowest = 1;
    // Six digits make `lowest` 100000, and adding 0 to 899999 gives a code from 100000 to 999999.
    for (int digit = 1; digit < CodeDigits; ++digit) lowest *= 10;
    game.code = std::to_string(lowest + randomBelow(9 * lowest));
    game.key = key;
    for (int i = 0; i < TurnCount; ++i) game.order[i] = i;
    shuffle(game.order);
    // An empty `tiles` means that the whole board is offered; choicesOfTurn and setTurnSlide test
    // for that.
    if (settings.choices > 0)
        for (int turn = 0; turn < TurnCount; ++turn) game.tiles.push_back(drawTiles(game.order[turn], settings.choices));
}

void drawTurn(int turn, int64_t nowMs) {
    if (!game.settings.gameOrder) return;
    // Like the game, the first turn avoids slide 0, as if it had been the last one.
    int16_t previous = turn == 0 ? 0 : static_cast<int16_t>(game.order[static_cast<size_t>(turn - 1)]);
    // The draw depends on the clock, so a replay cannot repeat it: the journal keeps the slide,
    // and resumeQuiz puts it back with setTurnSlide.
    int slide = drawTurnSlide(static_cast<uint32_t>(nowMs / 1000), previous);
    setTurnSlide(turn, slide, game.settings.choices > 0 ? drawTiles(slide, game.settings.choices) : std::array<int, 4>{});
}

void setTurnSlide(int turn, int slide, const std::array<int, 4>& tiles) {
    game.order[static_cast<size_t>(turn)] = slide;
    if (!game.tiles.empty()) game.tiles[static_cast<size_t>(turn)] = tiles;
}

// A name is written in the letters the game shows, in any of its languages.
bool isNameLetter(unsigned char c) { return isCodePageLetter(c); }

// The name is in the game's code page, one byte a letter, so its size is its number of letters. A
// removed pupil frees both the name and the place.
std::string nameRefusal(const std::string& name) {
    if (name.empty()) return "type your name";
    if (name.size() > NameLettersMax) return "a name has at most " + std::to_string(NameLettersMax) + " letters";
    for (unsigned char c : name)
        if (!isNameLetter(c)) return "a name has only letters";
    for (const Pupil& pupil : game.pupils)
        if (!pupil.removed && sameNameIgnoringCase(pupil.name, name)) return "that name is taken; add a letter";
    if (pupilsPlaying() >= game.settings.maxPupils) return "the game is full";
    return "";
}

// The id is the place in the list plus one, which leaves 0 for nobody. Adding a pupil can move the
// list, so earlier Pupil pointers must not be used afterwards.
int joinPupil(const std::string& name, const std::string& token) {
    Pupil pupil;
    pupil.id = static_cast<int>(game.pupils.size()) + 1;
    pupil.name = name;
    pupil.token = token;
    // Zero would mean the first name of the board.
    pupil.chosen.fill(NoChoice);
    game.pupils.push_back(pupil);
    return pupil.id;
}

// Removed pupils stay in the list so that ids keep their meaning, and they are returned too:
// callers look at `removed`.
Pupil* pupilById(int id) {
    if (id < 1 || id > static_cast<int>(game.pupils.size())) return nullptr;
    return &game.pupils[static_cast<size_t>(id - 1)];
}

Pupil* pupilByToken(const std::string& token) {
    // A removed pupil's token no longer finds anyone, so that phone cannot come back with it.
    for (Pupil& pupil : game.pupils)
        if (!pupil.removed && pupil.token == token) return &pupil;
    return nullptr;
}

void removePupil(int id) {
    if (Pupil* pupil = pupilById(id)) pupil->removed = true;
}

int pupilsPlaying() {
    return static_cast<int>(std::count_if(game.pupils.begin(), game.pupils.end(), [](const Pupil& p) { return !p.removed; }));
}

void beginTurn(int turn, int64_t nowMs) {
    game.phase = Phase::Slide;
    game.turn = turn;
    game.turnStartedMs = nowMs;
}

void revealTurn() { game.phase = Phase::Reveal; }
void endGame() { game.phase = Phase::Ended; }

int slideOfTurn(int turn) { return game.order[static_cast<size_t>(turn)]; }

std::vector<int> choicesOfTurn(int turn) {
    std::vector<int> choices;
    if (game.tiles.empty()) {
        for (int i = 0; i < TurnCount; ++i) choices.push_back(i);
    } else {
        for (int tile : game.tiles[static_cast<size_t>(turn)])
            if (tile != NoChoice) choices.push_back(tile);
    }
    return choices;
}

std::string answerRefusal(const Pupil& pupil, int turn, int choice) {
    // This comes first because it also proves `turn` a valid index for the next line.
    if (game.phase != Phase::Slide || turn != game.turn) return "time is up for that slide";
    if (pupil.chosen[static_cast<size_t>(turn)] != NoChoice) return "your first answer counts";
    std::vector<int> choices = choicesOfTurn(turn);
    if (std::find(choices.begin(), choices.end(), choice) == choices.end()) return "no such answer";
    return "";
}

void recordAnswer(Pupil& pupil, int turn, int choice, int64_t ms) {
    pupil.chosen[static_cast<size_t>(turn)] = choice;
    pupil.answerMs[static_cast<size_t>(turn)] = ms;
}

int answersIn() {
    // Before the first turn the index would be -1.
    if (game.turn < 0) return 0;
    int count = 0;
    for (const Pupil& pupil : game.pupils)
        if (!pupil.removed && pupil.chosen[static_cast<size_t>(game.turn)] != NoChoice) ++count;
    return count;
}

// Without the first test an empty game would count as answered, 0 of 0.
bool everyoneAnswered() { return pupilsPlaying() > 0 && answersIn() == pupilsPlaying(); }

// Names are compared, not indices: when two slides share a name, either choice is right. NoChoice
// is wrong.
bool isRight(int turn, int choice) {
    if (choice < 0 || choice >= TurnCount) return false;
    return sameNameIgnoringCase(game.board[static_cast<size_t>(choice)], game.board[static_cast<size_t>(slideOfTurn(turn))]);
}

// With `turn` at 3, the fourth slide, this is 3 while the slide shows and 4 from its reveal.
int revealedTurns() {
    if (game.phase == Phase::Reveal || game.phase == Phase::Ended) return game.turn + 1;
    return game.turn < 0 ? 0 : game.turn;
}

int score(const Pupil& pupil) {
    int points = 0;
    for (int turn = 0; turn < revealedTurns(); ++turn)
        if (isRight(turn, pupil.chosen[static_cast<size_t>(turn)])) ++points;
    return points;
}

// Unlike the score, this counts an answer to the current slide before its reveal. A turn without
// an answer adds nothing.
int64_t totalAnswerMs(const Pupil& pupil) {
    int64_t total = 0;
    for (int turn = 0; turn < TurnCount; ++turn)
        if (pupil.chosen[static_cast<size_t>(turn)] != NoChoice) total += pupil.answerMs[static_cast<size_t>(turn)];
    return total;
}

std::vector<const Pupil*> ranking() {
    struct Standing {
        const Pupil* pupil;
        int points;
        int64_t ms;
    };
    std::vector<Standing> standings;
    for (const Pupil& pupil : game.pupils)
        if (!pupil.removed) standings.push_back({&pupil, score(pupil), totalAnswerMs(pupil)});
    // Equal points and equal time keep the order of joining. The figures are worked out once per
    // pupil beforehand, not at each comparison.
    std::stable_sort(standings.begin(), standings.end(), [](const Standing& a, const Standing& b) {
        if (a.points != b.points) return a.points > b.points;
        return a.ms < b.ms;
    });
    std::vector<const Pupil*> ranked;
    for (const Standing& standing : standings) ranked.push_back(standing.pupil);
    return ranked;
}

std::string resultsCsv() {
    std::string csv = "name,score,total answer time (s)";
    for (int turn = 0; turn < TurnCount; ++turn) csv.append(",").append(std::to_string(turn + 1));
    csv += "\r\n";
    char seconds[32];
    for (const Pupil* pupil : ranking()) {
        // 12345 ms is written as 12.345.
        std::snprintf(seconds, sizeof seconds, "%.3f", static_cast<double>(totalAnswerMs(*pupil)) / 1000.0);
        csv += csvField(pupil->name) + "," + std::to_string(score(*pupil)) + "," + seconds;
        for (int turn = 0; turn < TurnCount; ++turn) {
            int choice = pupil->chosen[static_cast<size_t>(turn)];
            csv += ",";
            // A turn without an answer leaves its field empty, so the columns stay in line.
            if (choice != NoChoice) csv += csvField(game.board[static_cast<size_t>(choice)]);
        }
        csv += "\r\n";
    }
    return csv;
}
