// The game as the pages see it: what each message from a page does, and
// what the pupils' phones and the teacher's screen are told. A pupil's phone
// never learns the right name before the reveal, nor anything of the others'
// answers but counts and the top five.
#pragma once

#include <functional>
#include <memory>
#include <string>

// Boost 1.74's Asio uses std::exchange without including its header.
#include <utility>

#include <boost/asio/io_context.hpp>
#include <nlohmann/json.hpp>

#include "class_game.h"
#include "quiz_slides.h"

// One connected page.
struct Peer {
    int pupil = 0; // its pupil's id once joined
    bool teacher = false;
    int wrongCodes = 0;
    std::function<void(std::shared_ptr<const std::string>)> send;
    std::function<void()> close;
};

void onMessage(Peer& peer, const std::string& text, bool fromLoopback);
void onLeft(Peer& peer);
// A quiz the teacher's browser sent (POST /quiz); "" or why it is refused.
std::string quizChosen(const std::string& key, bool fromLoopback, const std::string& bytes);

boost::asio::io_context& serverContext();
void setPicturesOnPhones(bool shown);

struct PlayPlace {
    std::string resultsFolder; // where the results CSV is written
    std::string quizName;      // its name, the results file's beginning
};
// The teacher's key, before any quiz is chosen.
void setTeacherKey(const std::string& key);
const std::string& teacherKey();
// Plays `quiz`; with `journal` entries from --resume, the game they record.
std::string playQuiz(const ClassQuiz& quiz, const GameSettings& settings, const PlayPlace& place);
std::string resumeQuiz(const ClassQuiz& quiz, const std::vector<nlohmann::json>& journal);
// Without a quiz: the teacher's screen asks for one.
void waitForQuiz(const GameSettings& settings);

// Keys are compared in constant time.
bool sameKey(const std::string& given, const std::string& key);

// The join addresses, likeliest first, as the teacher's screen shows them.
void setJoinAddresses(const std::vector<std::string>& urls);
// Prints "Pupils join at URL with the code CODE" for each, and the QR code.
void printHowToJoin();
