// Writes QUIZ.LUM, a slide file of 20 made-up slides, for run.sh.
#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
    const char* path = argc > 1 ? argv[1] : "QUIZ.LUM";
    std::vector<unsigned char> file = {'L', 'O', 'A', 'R', 0};
    // The whole array is written, zero padding included, because the title field is always 30
    // bytes.
    char title[30] = "Window Bench";
    file.insert(file.end(), title, title + sizeof title);
    for (int slide = 0; slide < 20; ++slide) {
        for (int entry = 0; entry < 256; ++entry) {
            // Palette components have 6 bits, hence the remainder by 64.
            file.push_back(static_cast<unsigned char>(entry % 64));
            file.push_back(static_cast<unsigned char>((entry + slide) % 64));
            file.push_back(static_cast<unsigned char>((entry * 3) % 64));
        }
        // Indices stay within 16 to 255, the slide's own colours; slide 1 starts at 16 + 7 = 23.
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 160; ++x) file.push_back(static_cast<unsigned char>(16 + (slide * 7 + x + y) % 240));
        char name[32] = {};
        std::snprintf(name, sizeof name, "Slide %d", slide + 1);
        file.insert(file.end(), name, name + sizeof name);
    }
    FILE* out = std::fopen(path, "wb");
    if (out == nullptr || std::fwrite(file.data(), 1, file.size(), out) != file.size()) return 1;
    // Buffered bytes may reach the disk only at fclose, so its result decides success too.
    return std::fclose(out) == 0 ? 0 : 1;
}
