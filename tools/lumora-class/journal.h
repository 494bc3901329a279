// The game's journal: one JSON object a line, appended and flushed to disk
// before anything that depends on it is acknowledged, so that a game killed
// at any moment carries on from it (--resume). It lives in the user's state
// folder ($XDG_STATE_HOME/lumora, else ~/.local/state/lumora), with a copy
// of the quiz beside it, both readable by the user alone.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct JournalPlace {
    std::string folder;
    std::string journal; // class-game.jsonl
    std::string quiz;    // class-game.lum, the quiz the game plays
};

JournalPlace journalPlace();

// Holds the state folder for this server alone until it ends (a second
// server on the same folder would replace the game being played); "" or
// what to do.
std::string lockJournal(const JournalPlace& place);
// Starts a new journal holding `header` (the previous game's is replaced,
// never a user's file); "" or what went wrong.
std::string startJournal(const JournalPlace& place, const nlohmann::json& header, const std::vector<uint8_t>& quiz);
// Opens the journal to append to after reading it; "" or what went wrong.
std::string reopenJournal(const JournalPlace& place, std::vector<nlohmann::json>& entries);

// Buffers an entry; the next flush writes it.
void journalAppend(const nlohmann::json& entry);
bool journalPending();
// Writes and syncs what is buffered; "" or what went wrong.
std::string journalFlush();
