// The picker's arrow as the tests expect to see it: 9 by 11 pixels drawn by
// exclusive-or from its tip.
#pragma once

#include <cstdint>

// O: outline, exclusive-or 11; F: fill, exclusive-or 2; -: untouched.
inline constexpr const char* ArrowRows[] = {
    "OO-------", "OFO------", "OFFO-----", "OFFFO----", "OFFFFO---", "OFFFFFO--",
    "OFFFFFFO-", "OFFFFFFFO", "OFFOFFOOO", "OOOOOFFO-", "-----OOO-",
};

// The value the arrow with its tip at (tipX, tipY) exclusive-ors into pixel (x, y).
inline uint8_t arrowValue(int x, int y, int tipX, int tipY) {
    int dx = x - tipX, dy = y - tipY;
    if (dx < 0 || dx > 8 || dy < 0 || dy > 10) return 0;
    char cell = ArrowRows[dy][dx];
    return cell == 'O' ? 11 : cell == 'F' ? 2 : 0;
}
