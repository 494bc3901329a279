#include "shared/quit.h"

#include <cstdlib>

namespace {
QuitHandler handler = nullptr;
}

void setQuitHandler(QuitHandler quitHandler) { handler = quitHandler; }

[[noreturn]] void quit(ExitReason reason) {
    if (handler != nullptr) handler(reason);
    std::abort(); // the handler ends the process; without one nothing can end it cleanly
}
