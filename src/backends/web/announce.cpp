// What the screen says, for the page's screen reader, and the board's
// choices, for its buttons: texts as the program's bytes, one character a
// byte, as the page's console shows them.
#include <emscripten.h>

#include <vector>

#include "platform/backend.h"
#include "platform/platform.h"

EM_JS(void, giveWordsToPage, (const char* text), {
    if (!Module.lumoraAnnounce) return;
    let out = "";
    for (let i = text; HEAPU8[i] !== 0; ++i) out += String.fromCharCode(HEAPU8[i]);
    Module.lumoraAnnounce(out);
});

// `choices` holds, per choice, its name's address and its x and y.
EM_JS(void, giveChoicesToPage, (const int* choices, int count), {
    if (!Module.lumoraChoices) return;
    const text = (at) => {
        let out = "";
        for (let i = at; HEAPU8[i] !== 0; ++i) out += String.fromCharCode(HEAPU8[i]);
        return out;
    };
    const list = [];
    for (let k = 0; k < count; ++k) {
        const at = (choices >> 2) + 3 * k;
        list.push({ name: text(HEAP32[at]), x: HEAP32[at + 1], y: HEAP32[at + 2] });
    }
    Module.lumoraChoices(list);
});

namespace backend {

void announce(const platform::Announcement& announcement) {
    if (announcement.kind == platform::AnnouncementKind::Words) {
        if (announcement.text != nullptr) giveWordsToPage(announcement.text);
        return;
    }
    std::vector<int> choices;
    for (int16_t k = 0; k < announcement.choiceCount; ++k) {
        const platform::BoardChoice& choice = announcement.choices[k];
        choices.push_back(static_cast<int>(reinterpret_cast<uintptr_t>(choice.name)));
        choices.push_back(choice.x);
        choices.push_back(choice.y);
    }
    giveChoicesToPage(choices.data(), static_cast<int>(announcement.choiceCount));
}

} // namespace backend
