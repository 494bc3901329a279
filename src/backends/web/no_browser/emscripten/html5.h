// The page's events for a native build of the web backend: the types and
// registrations the backend uses, registering nothing (see ../emscripten.h).
#pragma once

using EM_BOOL = int;
constexpr EM_BOOL EM_TRUE = 1;
constexpr EM_BOOL EM_FALSE = 0;

using EMSCRIPTEN_RESULT = int;
constexpr EMSCRIPTEN_RESULT EMSCRIPTEN_RESULT_SUCCESS = 0;
// Nonzero, so a caller that compares with EMSCRIPTEN_RESULT_SUCCESS takes its failure path.
constexpr EMSCRIPTEN_RESULT EMSCRIPTEN_RESULT_NOT_SUPPORTED = -1;
// A marker in pointer form, not a selector string: it must not be read through.
#define EMSCRIPTEN_EVENT_TARGET_WINDOW ((const char*)2)

// The key handlers look at key[0] and key[1] and compare code with strcmp, so both stay
// zero-terminated char arrays.
struct EmscriptenKeyboardEvent {
    char key[32];
    char code[32];
    EM_BOOL ctrlKey, shiftKey, altKey, metaKey, repeat;
};

struct EmscriptenMouseEvent {
    unsigned short button;
    long targetX, targetY;
};

struct EmscriptenTouchPoint {
    EM_BOOL isChanged;
    long targetX, targetY;
};

// The size of touches matches the limit of 32 in changedTouch; change both together.
struct EmscriptenTouchEvent {
    int numTouches;
    EmscriptenTouchPoint touches[32];
};

using em_key_callback_func = EM_BOOL (*)(int, const EmscriptenKeyboardEvent*, void*);
using em_mouse_callback_func = EM_BOOL (*)(int, const EmscriptenMouseEvent*, void*);
using em_touch_callback_func = EM_BOOL (*)(int, const EmscriptenTouchEvent*, void*);

// Leaves width and height unwritten; moveTo returns on this result before it divides by them.
inline EMSCRIPTEN_RESULT emscripten_get_element_css_size(const char*, double*, double*) {
    return EMSCRIPTEN_RESULT_NOT_SUPPORTED;
}
inline void emscripten_html5_remove_all_event_listeners() {}

// Pastes the event's name into the function's: keydown makes emscripten_set_keydown_callback. The
// handler is dropped, but its type is still checked, so one with the wrong signature fails to
// compile here too.
#define LUMORA_NO_BROWSER_EVENT(event, type)                                                   \
    inline EMSCRIPTEN_RESULT emscripten_set_##event##_callback(const char*, void*, EM_BOOL, type) { \
        return EMSCRIPTEN_RESULT_NOT_SUPPORTED;                                                 \
    }
LUMORA_NO_BROWSER_EVENT(keydown, em_key_callback_func)
LUMORA_NO_BROWSER_EVENT(keyup, em_key_callback_func)
LUMORA_NO_BROWSER_EVENT(mousemove, em_mouse_callback_func)
LUMORA_NO_BROWSER_EVENT(mousedown, em_mouse_callback_func)
LUMORA_NO_BROWSER_EVENT(mouseup, em_mouse_callback_func)
LUMORA_NO_BROWSER_EVENT(touchstart, em_touch_callback_func)
LUMORA_NO_BROWSER_EVENT(touchmove, em_touch_callback_func)
LUMORA_NO_BROWSER_EVENT(touchend, em_touch_callback_func)
LUMORA_NO_BROWSER_EVENT(touchcancel, em_touch_callback_func)
#undef LUMORA_NO_BROWSER_EVENT
