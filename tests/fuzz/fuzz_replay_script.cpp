// The replay script reader on any text: a script is refused with its line
// named, or read with its events in time order, none after its end.
#include <cstdlib>
#include <string>

#include "backends/headless/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size), error;
    headless::Script script;
    if (!headless::parseScriptText(text, "fuzz.script", &script, &error)) {
        if (error.rfind("\"fuzz.script\" line ", 0) != 0) std::abort();
        return 0;
    }
    int64_t last = 0;
    for (const headless::Event& event : script.events) {
        if (event.time < last || event.time > script.end || event.line < 1) std::abort();
        last = event.time;
    }
    return 0;
}
