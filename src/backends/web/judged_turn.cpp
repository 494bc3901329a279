// The page's list of answers: each judged turn goes to the page with its
// slide as RGBA, drawn through the slide's own palette, and its names as
// text.
#include <emscripten.h>

#include <cstddef>
#include <vector>

#include "platform/backend.h"
#include "platform/colour.h"
#include "platform/platform.h"

// Expands a slide of palette indexes into a temporary RGBA buffer and passes it to the page's
// callback; when the page has set none, the turn is dropped without a word. The pixels are copied
// out of the program's memory and the names decoded into JavaScript strings during the call, so
// the page can keep them after the buffer is freed.
EM_JS(void, giveTurnToPage, (int number, const uint8_t* pixels, int width, int height, const char* rightName,
                             const char* chosenName, int right, int score), {
    if (!Module.lumoraJudgedTurn) return;
    const text = (at) => {
        let end = at;
        while (HEAPU8[end] !== 0) ++end;
        return new TextDecoder().decode(HEAPU8.subarray(at, end));
    };
    Module.lumoraJudgedTurn({
        number, width, height, right: right !== 0, score,
        pixels: new Uint8ClampedArray(HEAPU8.slice(pixels, pixels + width * height * 4)),
        rightName: text(rightName), chosenName: text(chosenName),
    });
});

namespace backend {

void showJudgedTurn(const platform::JudgedTurn& turn) {
    // Must come before the casts to size_t, where a width of -1 would become an enormous count.
    if (turn.width <= 0 || turn.height <= 0) return;
    std::vector<uint8_t> rgba(static_cast<size_t>(turn.width) * static_cast<size_t>(turn.height) * 4);
    for (size_t i = 0; i < rgba.size() / 4; ++i) {
        // Three bytes per colour: index 5 reads palette bytes 15 to 17.
        const uint8_t* entry = turn.palette + 3 * turn.image[i];
        rgba[4 * i] = platform::widenComponent(entry[0]);
        rgba[4 * i + 1] = platform::widenComponent(entry[1]);
        rgba[4 * i + 2] = platform::widenComponent(entry[2]);
        rgba[4 * i + 3] = 255;
    }
    giveTurnToPage(turn.number, rgba.data(), turn.width, turn.height, turn.rightName, turn.chosenName,
                   turn.right ? 1 : 0, turn.score);
}

} // namespace backend
