// Where the parts of a slide file and an info file lie.
#pragma once

#include <cstddef>
#include <string>

#include "data/slide_file.h"
#include "game/game_state.h"

constexpr char SlideMagic[MagicBytes] = {'L', 'O', 'A', 'R', '\0'};
constexpr size_t TitleOffset = MagicBytes;
constexpr size_t SlideFileBytes = SlideHeaderBytes + SlideSetBytes;

constexpr size_t recordOffset(size_t slide) { return SlideHeaderBytes + slide * SlideRecordBytes; }
constexpr size_t infoLineOffset(size_t slide, size_t line) { return slide * InfoTextBytes + line * InfoLineBytes; }

inline std::string infoPathOf(const std::string& slidePath) { return slidePath + ".INF"; }
