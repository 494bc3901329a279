// The page's keys, mouse and touch (nothing here is seen outside src/backends/web/).
#pragma once

#include <cstdint>

namespace web {

void listenToPage();        // the page's keys, mouse and touch reach the machine
void stopListening();
uint32_t inputSerial();     // grows with every piece of input taken
bool takeConsoleKey();      // a key typed while the console shows; taken once
void dropConsoleKeys();
int64_t inputDueAt();       // when a tap's held-back press is due (monotonic), 0 when none
void applyDueInput();       // lets a tap's press through when due

} // namespace web
