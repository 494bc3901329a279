// One HTML file that plays a quiz: the web player's page with its scripts,
// WebAssembly, stylesheet and icon written into it, and the quiz beside them,
// under a Content-Security-Policy that allows those inline parts alone.
// lumora-slides page and the maker page's "Share as one page" both write it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// How the player's page names its parts; a part it does not name stays out.
constexpr const char* PlayerStyleTag = "<link rel=\"stylesheet\" href=\"page.css\">";
constexpr const char* PlayerIconTag = "<link rel=\"icon\" href=\"favicon.svg\" type=\"image/svg+xml\">";
// A page written here holds this.
constexpr const char* QuizPageMarker = "<script>window.lumoraEmbedded = {";

struct PlayerFiles {
    std::vector<uint8_t> html;    // index.html
    std::vector<uint8_t> program; // lumora.js
    std::vector<uint8_t> page;    // page.js
    std::vector<uint8_t> wasm;    // lumora.wasm
    std::vector<uint8_t> style;   // page.css, or empty
    std::vector<uint8_t> icon;    // favicon.svg, or empty
};

// The player's files by their names beside its page.
struct PlayerPart {
    const char* name;
    std::vector<uint8_t> PlayerFiles::*bytes;
};
constexpr PlayerPart PlayerParts[] = {
    {"index.html", &PlayerFiles::html}, {"lumora.js", &PlayerFiles::program}, {"page.js", &PlayerFiles::page},
    {"lumora.wasm", &PlayerFiles::wasm}, {"page.css", &PlayerFiles::style},  {"favicon.svg", &PlayerFiles::icon},
};

// The page for the quiz named `quizName` (its file name, as the player shows
// it) and its info file (null: none); false when `player.html` is not a
// Lumora player page.
bool quizPage(const PlayerFiles& player, const std::string& quizName, const std::vector<uint8_t>& quiz,
              const std::vector<uint8_t>* info, std::string& page);
