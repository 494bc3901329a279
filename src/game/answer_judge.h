// Judging an answer: two answer names match when their texts, each ending at
// its zero byte or at the end of its 32-byte field, are equal but for the case
// of their letters as the code page folds them (sameNameIgnoringCase, which
// the class game judges by too).
#pragma once

#include <cstdint>

bool sameAnswerName(const uint8_t* chosen, const uint8_t* correct);
