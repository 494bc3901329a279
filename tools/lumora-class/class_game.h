// The class game's rules and state: the pupils, the turns, the answers and
// the scores. Every change comes through one of the operations below, each
// of which the journal records, so replaying them rebuilds the same game.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/quiz_format.h"

constexpr size_t NameLettersMax = 16;
constexpr int CodeDigits = 6; // the game's code, a number with no leading zero
constexpr int TurnCount = static_cast<int>(SlideCount);
constexpr int NoChoice = -1;

enum class Phase { Lobby, Slide, Reveal, Ended };

struct Pupil {
    int id = 0;
    std::string name;  // the game's code page
    std::string token; // its reconnection secret
    bool removed = false;
    std::array<int, SlideCount> chosen{};      // board index each turn, or NoChoice
    std::array<int64_t, SlideCount> answerMs{}; // from the slide shown to the answer
};

struct GameSettings {
    int seconds = 20;
    int choices = 0; // 0: the whole board; else this many tiles a turn
    int maxPupils = 500;
    bool gameOrder = false; // each turn drawn as the game draws it, not each slide once
};

struct ClassGame {
    GameSettings settings;
    std::string code; // 6 digits
    std::string key;  // the teacher's, 32 hex digits
    std::array<int, SlideCount> order{};            // the slide of each turn
    std::vector<std::array<int, 4>> tiles;           // each turn's tiles with --choices
    std::array<std::string, SlideCount> board;       // the answer names, in slide order
    std::vector<Pupil> pupils;
    Phase phase = Phase::Lobby;
    int turn = -1;
    int64_t turnStartedMs = 0; // wall clock, so a resumed game knows the time left
};

extern ClassGame game;

// A new game for the teacher holding `key`: a fresh code and order (drawn
// from the system's randomness).
void newGame(const GameSettings& settings, const std::array<std::string, SlideCount>& board, const std::string& key);
std::string randomHex(size_t bytes);

// Why a name cannot join ("" when it can): 1 to 16 letters, not taken.
std::string nameRefusal(const std::string& name);
bool isNameLetter(unsigned char c);
int joinPupil(const std::string& name, const std::string& token); // its id
Pupil* pupilById(int id);
Pupil* pupilByToken(const std::string& token);
void removePupil(int id);
int pupilsPlaying();

void beginTurn(int turn, int64_t nowMs);
void revealTurn();
void endGame();
// Why an answer is refused ("" when it counts).
std::string answerRefusal(const Pupil& pupil, int turn, int choice);
void recordAnswer(Pupil& pupil, int turn, int choice, int64_t ms);
int answersIn();
bool everyoneAnswered();

// With the game's order, a turn's slide (and tiles) are drawn as it begins.
void drawTurn(int turn, int64_t nowMs);
void setTurnSlide(int turn, int slide, const std::array<int, 4>& tiles);
int slideOfTurn(int turn);
// The board indices a pupil may choose from this turn.
std::vector<int> choicesOfTurn(int turn);
bool isRight(int turn, int choice);
// Points count from the reveal on: a score seen during a slide tells nothing of the answer.
int revealedTurns();
int score(const Pupil& pupil);
int64_t totalAnswerMs(const Pupil& pupil);
// Pupils in the game, best first: most points, then least answer time.
std::vector<const Pupil*> ranking();

// The results as the teacher downloads them: name, score, total answer time,
// then the name each pupil chose each turn.
std::string resultsCsv();
