// stb's resizer for the WebAssembly build, which has no system library of it:
// compiled from the same header as the system's, so slides come out alike.
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb/stb_image_resize.h>
