// The page's monotonic clock and its tick edges (nothing here is seen outside src/platform/web/).
#pragma once

namespace web {

double nowMilliseconds();        // monotonic
double millisecondsToNextTick(); // until the next tick edge, more than 0

} // namespace web
