// The browser's side of the web backend, doing nothing: a native build
// compiles the backend against it, so that the link check and the checklist
// check read the web backend as they read the others. Only what the backend
// uses is here. A function written in JavaScript returns a zero value.
#pragma once

#define EM_JS(ret, name, params, ...) \
    ret name params { return static_cast<ret>(0); }
#define EM_ASYNC_JS(ret, name, params, ...) EM_JS(ret, name, params)

inline double emscripten_get_now() { return 0; }
