// The program's pseudo-random generator: state times 22695477 plus 1, yielding
// bits 16 to 30. Its state is 1 until the first quiz turn seeds it.
#pragma once

#include <cstdint>

void seedRandom(uint32_t seed);
int16_t nextRandom(); // 0..32767
