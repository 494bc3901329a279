#include "manifest.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/game_state.h"
#include "text_rules.h"

namespace {

struct Reader {
    Manifest& manifest;
    std::string& error;
    int line = 0;
    int titleLine = 0;

    bool fail(const std::string& why, int at = 0) {
        error = manifest.path + ":" + std::to_string(at ? at : line) + ": " + why;
        return false;
    }
    bool checkText(const std::string& what, const std::string& text, size_t max) {
        if (text.empty()) return fail(what + " is empty");
        std::string problem = textProblem(text, max);
        return problem.empty() || fail(what + " \"" + text + "\": " + problem);
    }
    bool keyword(const std::string& word, const std::string& text);
    bool finish();
};

bool Reader::keyword(const std::string& word, const std::string& text) {
    ManifestSlide* slide = manifest.slides.empty() ? nullptr : &manifest.slides.back();
    if (word == "title") {
        if (titleLine) return fail("a second title (the first is on line " + std::to_string(titleLine) + ")");
        if (slide) return fail("the title comes before the first slide");
        titleLine = line;
        manifest.title = text;
        return checkText("title", text, TitleTextMax);
    }
    if (word == "slide") {
        if (manifest.slides.size() == SlideCount) return fail("a 21st slide; a quiz has exactly 20");
        if (text.empty()) return fail("slide needs a picture file");
        if (slide && slide->name.empty()) return fail("slide " + std::to_string(manifest.slides.size()) +
                                                          " has no name", slide->line);
        manifest.slides.push_back({text, "", {}, line});
        return true;
    }
    if (word == "name" || word == "info") {
        if (!slide) return fail(word + " before the first slide");
        if (word == "info") {
            manifest.hasInfo = true;
            if (slide->info.size() == InfoLines) return fail("a 7th info line; a slide has at most 6");
            slide->info.push_back(text);
            std::string problem = textProblem(text, InfoTextMax);
            return problem.empty() || fail("info line \"" + text + "\": " + problem);
        }
        if (!slide->name.empty()) return fail("a second name for slide " + std::to_string(manifest.slides.size()));
        if (!checkText("name", text, NameTextMax)) return false;
        for (size_t i = 0; i + 1 < manifest.slides.size(); ++i)
            if (sameIgnoringCase(manifest.slides[i].name, text))
                return fail("name \"" + text + "\" is already slide " + std::to_string(i + 1) +
                            "'s (line " + std::to_string(manifest.slides[i].line) + "); names must differ");
        slide->name = text;
        return true;
    }
    return fail("unknown keyword \"" + word + "\" (expected title, slide, name or info)");
}

bool Reader::finish() {
    if (!titleLine) return fail("no title");
    if (!manifest.slides.empty() && manifest.slides.back().name.empty())
        return fail("slide " + std::to_string(manifest.slides.size()) + " has no name",
                    manifest.slides.back().line);
    if (manifest.slides.size() != SlideCount)
        return fail(std::to_string(manifest.slides.size()) + " slides; a quiz has exactly 20");
    return true;
}

} // namespace

bool readManifest(const std::string& path, Manifest& manifest, std::string& error) {
    manifest = Manifest{};
    manifest.path = path;
    manifest.folder = std::filesystem::path(path).parent_path().string();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot read the manifest";
        return false;
    }
    Reader reader{manifest, error};
    std::string text;
    while (std::getline(in, text)) {
        ++reader.line;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        size_t start = text.find_first_not_of(" \t");
        if (start == std::string::npos || text[start] == '#') continue;
        size_t end = text.find_first_of(" \t", start);
        std::string word = text.substr(start, end - start);
        std::string rest = end == std::string::npos ? "" : text.substr(end + 1);
        if (!reader.keyword(word, rest)) return false;
    }
    return reader.finish();
}

std::string picturePath(const Manifest& manifest, const ManifestSlide& slide) {
    std::filesystem::path picture(slide.picture);
    if (picture.is_absolute() || manifest.folder.empty()) return picture.string();
    return (std::filesystem::path(manifest.folder) / picture).string();
}

std::string manifestText(const Manifest& manifest) {
    std::ostringstream out;
    out << "# Lumora quiz manifest: make it with \"lumora-slides make THIS_FILE -o QUIZ.LUM\"\n";
    out << "title " << manifest.title << "\n";
    for (const ManifestSlide& slide : manifest.slides) {
        out << "\nslide " << slide.picture << "\nname " << slide.name << "\n";
        for (const std::string& line : slide.info) out << (line.empty() ? "info" : "info " + line) << "\n";
    }
    return out.str();
}
