// Sleeping in the page: the program's stack is put aside (ASYNCIFY) while it
// awaits a promise that the next input or a timer resolves, so the page's
// events come in and a waiting quiz costs next to nothing.
#include "backends/web/sleep.h"

#include <emscripten.h>

#include "platform/platform.h"

EM_ASYNC_JS(void, awaitWakeOrTimeout, (double milliseconds), {
    await new Promise((resolve) => {
        const done = () => {
            clearTimeout(timer);
            Module.lumoraWake = null;
            resolve();
        };
        const timer = milliseconds < 0 ? null : setTimeout(done, Math.max(1, Math.ceil(milliseconds)));
        Module.lumoraWake = done;
    });
});

EM_JS(void, wakeSleeper, (), {
    if (Module.lumoraWake) Module.lumoraWake();
});

// The page asks a run to end when it starts another quiz.
EM_JS(int, stopRequested, (), {
    return Module.lumoraStop ? 1 : 0;
});

namespace web {

void sleepUntilWoken(double milliseconds) {
    awaitWakeOrTimeout(milliseconds);
    if (stopRequested()) platform::exitProcess(0);
}

void wakeUp() { wakeSleeper(); }

} // namespace web
