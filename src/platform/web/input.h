// The page's keys, mouse and touch (nothing here is seen outside src/platform/web/).
#pragma once

#include <cstdint>

namespace web {

void listenToPage();        // the page's keys, mouse and touch reach the machine
void stopListening();
uint32_t inputSerial();     // grows with every piece of input taken
bool takeConsoleKey();      // a key typed while the console shows; taken once
void dropConsoleKeys();
double inputDueIn();        // milliseconds until held-back input is due, 0 when none
void applyDueInput();       // lets held-back presses and releases through when due

} // namespace web
