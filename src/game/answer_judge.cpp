/*
 * Cuts both fixed-width fields to their texts before comparing, so bytes after a terminator cannot
 * make equal names differ.
 */
#include "game/answer_judge.h"

#include "data/field_text.h"
#include "data/quiz_format.h"

bool sameAnswerName(const uint8_t* chosen, const uint8_t* correct) {
    auto text = [](const uint8_t* field) {
        return std::string_view(reinterpret_cast<const char*>(field), fieldTextLength(field, NameBytes));
    };
    return sameNameIgnoringCase(text(chosen), text(correct));
}
