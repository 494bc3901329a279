// Turns a square PNG picture of the icon into C++ source for the window icon:
//   icongen ICON.png OUT.cpp
// OUT.cpp defines windowIconPixels, SIZE by SIZE pixels of red, green, blue
// and alpha bytes, top row first, and windowIconSize.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <stb/stb_image.h>

namespace {

[[noreturn]] void fail(const std::string& where, const std::string& why) {
    std::fprintf(stderr, "icongen: %s: %s\n", where.c_str(), why.c_str());
    std::exit(1);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) fail("usage", "icongen ICON.png OUT.cpp");
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(argv[1], &width, &height, &channels, 4);
    if (pixels == nullptr) fail(argv[1], stbi_failure_reason());
    if (width != height || width < 16 || width > 256) fail(argv[1], "the icon must be square, 16 to 256 pixels");

    std::ofstream out(argv[2]);
    out << "// Made by icongen from " << argv[1] << "; do not edit.\n"
        << "#include \"backends/sdl/window_icon.h\"\n\n"
        << "const int windowIconSize = " << width << ";\n"
        << "const unsigned char windowIconPixels[" << width * height * 4 << "] = {\n";
    for (int i = 0; i < width * height * 4; ++i)
        out << static_cast<int>(pixels[i]) << (i % 16 == 15 ? ",\n" : ",");
    out << "};\n";
    stbi_image_free(pixels);
    if (!out) fail(argv[2], "cannot write");
    return 0;
}
