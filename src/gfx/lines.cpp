// GAP: clipped pixels and lines, the primitives and the shapes are still to be built.
#include "gfx/graphics_state.h"
#include "gfx/primitives.h"
#include "gfx/shapes.h"

// Empty bodies under the signatures of the pixel, line and shape functions: drawing calls leave
// the framebuffer and state untouched, and pixel reads give 0. pixels.cpp, line_clip.cpp,
// rasterise.cpp, shapes.cpp and ellipse.cpp define the same functions, so one program can link
// only one set.
void putPixel(int16_t, int16_t, int16_t) {}
int16_t getPixel(int16_t, int16_t) { return 0; }
void drawLine(int16_t, int16_t, int16_t, int16_t) {}
void copyLine(int16_t, int16_t, int16_t, int16_t, int16_t) {}
void xorLine(int16_t, int16_t, int16_t, int16_t, int16_t) {}
void orLine(int16_t, int16_t, int16_t, int16_t, int16_t) {}
void andLine(int16_t, int16_t, int16_t, int16_t, int16_t) {}
void copyPixel(int16_t, int16_t, int16_t) {}
void xorPixel(int16_t, int16_t, int16_t) {}
void orPixel(int16_t, int16_t, int16_t) {}
void andPixel(int16_t, int16_t, int16_t) {}
int16_t readPixel(int16_t, int16_t) { return 0; }
void drawRectangle(int16_t, int16_t, int16_t, int16_t) {}
// The same -1 that shapes.cpp returns for a refused fill.
int16_t fillRectangle(int16_t, int16_t, int16_t, int16_t) { return -1; }
void drawEllipse(int16_t, int16_t, int16_t, int16_t) {}
