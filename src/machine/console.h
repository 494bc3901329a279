// The console's terminal side.
#pragma once

#include <cstdint>

namespace machine {

void clearConsole(); // a terminal is cleared for the text mode

} // namespace machine
