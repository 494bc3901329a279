// The one way the program sleeps in the page (nothing here is seen outside
// src/backends/web/): on a promise that input or a timeout resolves.
#pragma once

namespace web {

// Sleeps until wakeUp or the time is up (a negative time: until wakeUp
// alone); the page's events come in meanwhile. Ends the program here when
// the page asks for that (it starts another quiz).
void sleepUntilWoken(double milliseconds);
void wakeUp(); // input arrived: a sleeping wait goes on at once

} // namespace web
