// What the screen says, for the page's screen reader: the program's bytes as
// the page's console shows them, one character a byte.
#include <emscripten.h>

#include "platform/backend.h"

EM_JS(void, giveAnnouncementToPage, (const char* text), {
    if (!Module.lumoraAnnounce) return;
    let out = "";
    for (let i = text; HEAPU8[i] !== 0; ++i) out += String.fromCharCode(HEAPU8[i]);
    Module.lumoraAnnounce(out);
});

namespace backend {

void announce(const char* text) { giveAnnouncementToPage(text); }

} // namespace backend
