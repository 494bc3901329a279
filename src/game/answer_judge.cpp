#include "game/answer_judge.h"

#include "data/field_text.h"
#include "data/quiz_format.h"

namespace {

// Only A to Z fold; bytes beyond ASCII stay as they are, whatever the locale.
uint8_t foldCase(uint8_t c) { return (c >= 'A' && c <= 'Z') ? static_cast<uint8_t>(c + ('a' - 'A')) : c; }

} // namespace

bool sameAnswerName(const uint8_t* chosen, const uint8_t* correct) {
    size_t length = fieldTextLength(chosen, NameBytes);
    if (fieldTextLength(correct, NameBytes) != length) return false;
    for (size_t i = 0; i < length; ++i)
        if (foldCase(chosen[i]) != foldCase(correct[i])) return false;
    return true;
}
