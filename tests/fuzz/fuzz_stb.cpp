// The picture decoders and the resampler of Debian's stb, compiled here from
// its headers so that the fuzzer sees their branches and the sanitizers their
// memory accesses; these definitions take the place of the shared library's.
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb/stb_image_resize.h>
