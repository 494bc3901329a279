// page: one HTML file that plays a quiz in any browser, from a file:// URL,
// a mail attachment or any static web host. The player (the web build's page,
// script and WebAssembly) and the quiz with its info file are written into it
// whole, so the page fetches nothing.
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "commands/commands.h"
#include "data/quiz_format.h"
#include "commands/file_bytes.h"
#include "commands/output_guard.h"
#include "commands/program_files.h"
#include "commands/tool_messages.h"
#include "pipeline/quiz_page.h"
#include "shared/shown_text.h"

namespace {

constexpr size_t PlayerFileLimit = 16u << 20;

constexpr const char* PlayerMissing = ": cannot read the web player; --player DIR names the folder that holds it "
                                      "(in the source tree, scripts/build-web.sh builds it into build-web/)";

bool readWhole(const std::string& path, size_t limit, std::vector<uint8_t>& bytes) {
    uintmax_t size = 0;
    return readFileStart(path, limit, bytes, size) && size <= limit;
}


// A page this tool wrote holds the quiz as its player reads it.
bool isQuizPage(const std::vector<uint8_t>& start, uintmax_t) {
    std::string text(start.begin(), start.end());
    return text.find(QuizPageMarker) != std::string::npos;
}

} // namespace

int pageQuiz(const std::string& quizPath, const std::string& outPath, std::string playerDir, bool force) {
    playerDir = playerFolder(playerDir);
    std::vector<uint8_t> quiz, info, html, program, page, wasm, style, icon;
    uintmax_t size = 0;
    if (!readFileStart(quizPath, 0, quiz, size)) return commandFailed(quotedPath(quizPath) + ": " + unreadableReason(quizPath));
    // The files go in as they are, so the page plays what the program would.
    if (!readWhole(quizPath, PlayerFileLimit, quiz)) return commandFailed(quotedPath(quizPath) + ": cannot read the file (or over 16 MiB)");
    if (quiz.size() < MagicBytes || std::memcmp(quiz.data(), SlideMagic, MagicBytes) != 0)
        return commandFailed(quotedPath(quizPath) + ": not a slide file (it does not start with \"LOAR\" and a zero byte)");
    std::string infoPath = infoFileName(quizPath);
    bool haveInfo = fileExists(infoPath);
    if (haveInfo && !readWhole(infoPath, PlayerFileLimit, info)) return commandFailed(quotedPath(infoPath) + ": " + unreadableReason(infoPath, "info file"));

    const std::filesystem::path player(playerDir);
    const struct {
        const char* name;
        std::vector<uint8_t>* bytes;
    } parts[] = {{"index.html", &html}, {"lumora.js", &program}, {"page.js", &page}, {"lumora.wasm", &wasm}};
    for (const auto& part : parts) {
        std::string path = (player / part.name).string();
        if (!readWhole(path, PlayerFileLimit, *part.bytes))
            return commandFailed(quotedPath(path) + PlayerMissing);
    }
    // The stylesheet and the icon go inline too, when the player's page names them.
    const std::string playerPage(html.begin(), html.end());
    const struct {
        const char* tag;
        const char* name;
        std::vector<uint8_t>* bytes;
    } named[] = {{PlayerStyleTag, "page.css", &style}, {PlayerIconTag, "favicon.svg", &icon}};
    for (const auto& part : named) {
        std::string path = (player / part.name).string();
        if (playerPage.find(part.tag) != std::string::npos && !readWhole(path, PlayerFileLimit, *part.bytes))
            return commandFailed(quotedPath(path) + PlayerMissing);
    }

    std::string text;
    PlayerFiles files{std::move(html), std::move(program), std::move(page), std::move(wasm), std::move(style),
                      std::move(icon)};
    if (!quizPage(files, std::filesystem::path(quizPath).filename().string(), quiz, haveInfo ? &info : nullptr, text))
        return commandFailed(quotedPath((player / "index.html").string()) + ": not a Lumora player page");

    InputFiles inputs;
    inputs.add(quizPath, "the quiz the page plays");
    if (haveInfo) inputs.add(infoPath, "the info file of the quiz");
    for (const auto& part : parts) inputs.add((player / part.name).string(), "a file of the player");
    const OutputRule rule{"the page", "a page lumora-slides wrote", isQuizPage, "name another file after -o", 1 << 20};
    OutputPlace place;
    std::string problem = outputProblem(outPath, place, rule, inputs, force);
    if (!problem.empty()) return commandFailed(problem);
    std::string error;
    if (!writeInPlace(place, std::vector<uint8_t>(text.begin(), text.end()), error)) return commandFailed(error);
    tellDone("wrote " + quotedPath(place.path) + ": one page that plays " + quotedPath(quizPath) +
             " in any browser, even from a mail");
    return 0;
}
