// new: a manifest to edit from a folder of pictures and the folders in it,
// one slide each in a file manager's order, each named after its file. Every text is checked as make checks it,
// and a line make would refuse gets a comment above it that says why.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "commands/commands.h"
#include "data/quiz_format.h"
#include "commands/file_bytes.h"
#include "commands/manifest.h"
#include "commands/output_guard.h"
#include "commands/tool_messages.h"
#include "picture/picture_kinds.h"
#include "pipeline/slide_naming.h"
#include "pipeline/text_rules.h"
#include "shared/shown_text.h"

namespace fs = std::filesystem;

namespace {

// The picture's path as the manifest writes it: from the manifest's folder.
std::string pathFromManifest(const fs::path& picture, const std::string& outPath) {
    std::error_code code;
    fs::path from = fs::weakly_canonical(fs::absolute(outPath, code), code).parent_path();
    fs::path to = fs::weakly_canonical(fs::absolute(picture, code), code);
    fs::path relative = to.lexically_relative(from);
    return (relative.empty() ? to : relative).generic_string();
}

struct Entry {
    std::string line;    // "name Kite"
    std::string mistake; // why make would refuse it, or ""
};

void put(std::string& text, const Entry& entry) {
    if (!entry.mistake.empty()) text += "# make refuses the next line: " + entry.mistake + "\n";
    text += entry.line + "\n";
}

// A path as a shell takes it in the command the manifest suggests.
std::string shellWord(const std::string& path) {
    if (path.find_first_of(" \t'\"\\$`!*?[]{}()<>|&;#~") == std::string::npos) return path;
    std::string out = "'";
    for (char c : path) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The pictures of `folder` and of the folders in it, in a file manager's
// order: its folders first, then its files, each in name order. A file or
// folder left out is named on standard error with why; false when `folder`
// cannot be read (`code` says why).
bool collectPictures(const fs::path& folder, std::vector<fs::path>& pictures, std::error_code& code) {
    std::vector<fs::path> folders, files;
    for (fs::directory_iterator it(folder, code), end; !code && it != end; it.increment(code)) {
        std::string file = it->path().filename().string();
        std::error_code kind;
        if (file.empty() || file[0] == '.') continue;
        if (file.find_first_of("\r\n") != std::string::npos) {
            tellError("left out " + quotedPath(it->path().string()) + ": its name holds a line break; rename it");
        } else if (std::any_of(file.begin(), file.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; })) {
            // It would carry a terminal command into the manifest, and on into every message naming it.
            tellError("left out " + quotedPath(it->path().string()) + ": its name holds a control character; rename it");
        } else if (it->is_directory(kind)) {
            if (it->is_symlink(kind))
                // A link may lead back up the tree, or out of it.
                tellError("left out the folder " + quotedPath(it->path().string()) +
                          ": it is a link to a folder; copy its pictures in");
            else
                folders.push_back(it->path());
        } else if (!it->is_regular_file(kind)) {
            continue;
        } else if (hasPictureFileName(file)) {
            files.push_back(it->path());
        } else if (hasRefusedFileName(file)) {
            tellError("left out " + quotedPath(it->path().string()) + ": lumora-slides cannot read it; save it as JPEG or PNG");
        }
    }
    if (code) return false;
    auto byName = [](const fs::path& a, const fs::path& b) { return inNameOrder(a.filename().string(), b.filename().string()); };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    for (const fs::path& inner : folders) {
        std::error_code innerCode;
        if (!collectPictures(inner, pictures, innerCode))
            tellError("left out the folder " + quotedPath(inner.string()) + ": " + innerCode.message());
    }
    pictures.insert(pictures.end(), files.begin(), files.end());
    return true;
}

} // namespace

int newManifest(const std::string& folder, const std::string& outPath, const std::string* title, bool force) {
    std::error_code code;
    if (!fs::is_directory(folder, code))
        return commandFailed("cannot read the folder " + quotedPath(folder) + ": " +
                    (fs::exists(folder, code) ? "it is not a folder" : "no such folder"));
    std::vector<fs::path> pictures;
    if (!collectPictures(folder, pictures, code)) return commandFailed("cannot read the folder " + quotedPath(folder) + ": " + code.message());
    if (pictures.empty())
        return commandFailed(quotedPath(folder) + " holds no pictures (" + pictureKindList(".shapes files") + "); "
                    "put the quiz's 20 pictures in it");

    InputFiles inputs;
    for (const fs::path& picture : pictures) inputs.add(picture.string(), "a picture of the folder");
    const OutputRule rule{"the manifest", "", nullptr, "name another file after -o"};
    OutputPlace place;
    std::string problem = outputProblem(outPath, place, rule, inputs, force);
    if (!problem.empty()) return commandFailed(problem);

    std::string titleText = title ? *title : nameFrom(fs::weakly_canonical(fs::absolute(folder, code), code).filename().string());
    std::string text = "# Lumora quiz manifest from the pictures in " + quotedPath(folder) +
                       ": check every name (the answer a player\n"
                       "# picks), add up to six \"info\" lines to a slide if you like, then make the quiz:\n"
                       "#   lumora-slides make " + shellWord(outPath) + " -o QUIZ.LUM\n";
    size_t count = pictures.size();
    if (count != SlideCount)
        text += "# A quiz has exactly 20 slides: " +
                (count < SlideCount ? "add " + std::to_string(SlideCount - count)
                                    : "remove " + std::to_string(count - SlideCount)) + ".\n";
    int refused = 0;
    auto entry = [&](const std::string& line, const std::string& mistake) {
        refused += !mistake.empty();
        return Entry{line, mistake};
    };
    put(text, entry("title " + titleText, textMistake("title", titleText, QuizText::Title)));
    std::vector<std::string> names;
    for (const fs::path& picture : pictures) {
        std::string path = pathFromManifest(picture, outPath), name = nameFrom(picture.stem().string());
        std::string nameProblem = textMistake("name", name, QuizText::Name);
        for (size_t i = 0; i < names.size() && nameProblem.empty(); ++i)
            if (sameOnTheBoard(names[i], name))
                nameProblem = takenNameMistake(name, i + 1, true);
        names.push_back(name);
        text += "\n";
        put(text, entry("slide " + path, path.back() == ' ' ? "the path ends with a space: rename the file" : ""));
        put(text, entry("name " + name, nameProblem));
    }

    std::string error;
    if (!writeInPlace(place, std::vector<uint8_t>(text.begin(), text.end()), error)) return commandFailed(error);
    std::string done = "wrote " + quotedPath(outPath) + " with " + std::to_string(count) +
                       (count == 1 ? " picture" : " pictures") + " from " + quotedPath(folder);
    if (count != SlideCount)
        done += "; a quiz has exactly 20 slides: " +
                (count < SlideCount ? "add " + std::to_string(SlideCount - count)
                                    : "remove " + std::to_string(count - SlideCount));
    if (refused)
        done += "; " + std::to_string(refused) + (refused == 1 ? " line needs" : " lines need") +
                " changing first (see the comment above " + (refused == 1 ? "it)" : "each)");
    if (count == SlideCount && !refused) done += "; ready for lumora-slides make " + shellWord(outPath) + " -o QUIZ.LUM";
    tellDone(done);
    return 0;
}
