// page: one HTML file that plays a quiz in any browser, from a file:// URL,
// a mail attachment or any static web host. The player (the web build's page,
// script and WebAssembly) and the quiz with its info file are written into it
// whole, so the page fetches nothing.
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "commands.h"
#include "data/quiz_format.h"
#include "file_bytes.h"
#include "output_guard.h"
#include "program_files.h"
#include "sha256.h"

namespace {

constexpr size_t PlayerFileLimit = 16u << 20;
// Each tag must match the player's index.html character for character, since replaceOnce looks for
// the exact text.
constexpr const char* ProgramTag = "<script src=\"lumora.js\"></script>";
constexpr const char* PageTag = "<script src=\"page.js\"></script>";
constexpr const char* StyleTag = "<link rel=\"stylesheet\" href=\"page.css\">";
constexpr const char* IconTag = "<link rel=\"icon\" href=\"favicon.svg\" type=\"image/svg+xml\">";

int fail(const std::string& what) {
    std::fprintf(stderr, "lumora-slides: %s\n", what.c_str());
    return 1;
}

// Three bytes become four digits of six bits; a last group of one or two bytes is filled up with
// '='. The single byte 77 gives the digits 19 and 16, so "TQ==".
std::string base64(const std::vector<uint8_t>& bytes) {
    static const char Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t group = static_cast<uint32_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) group |= static_cast<uint32_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) group |= bytes[i + 2];
        out += Digits[group >> 18 & 63];
        out += Digits[group >> 12 & 63];
        out += i + 1 < bytes.size() ? Digits[group >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? Digits[group & 63] : '=';
    }
    return out;
}

// A text as a JavaScript string literal that cannot end the script element.
std::string scriptString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 32 || c >= 127 || c == '<' || c == '>') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// A script's text to go inline: "</script" inside it would end the element early.
std::string scriptText(const std::vector<uint8_t>& bytes) {
    // In a JavaScript string literal the added backslash changes nothing, as \/ stands for a plain
    // slash. The search goes on 8 characters later, the length of the text it looks for.
    std::string text(bytes.begin(), bytes.end());
    std::string out;
    for (size_t at = 0;;) {
        size_t found = text.find("</script", at);
        out.append(text, at, found == std::string::npos ? std::string::npos : found - at);
        if (found == std::string::npos) break;
        out += "<\\/script";
        at = found + 8;
    }
    return out;
}

// The page allows its own inline parts alone, each named by its digest.
struct InlineParts {
    std::string scripts, styles; // CSP sources: 'sha256-...' each
};

// The leading space lets sources be strung together in a policy directive. The browser hashes the
// element's exact content, so the text given here must be byte for byte what goes between the
// tags.
std::string digestSource(const std::string& text) {
    std::array<uint8_t, 32> digest = sha256(text);
    return " 'sha256-" + base64(std::vector<uint8_t>(digest.begin(), digest.end())) + "'";
}

// Takes text that is already escaped: digest and element come from the same string, and a change
// made afterwards would have the browser refuse the script.
std::string inlineScript(const std::string& text, InlineParts& parts) {
    parts.scripts += digestSource(text);
    return "<script>" + text + "</script>";
}

std::string policyTag(const InlineParts& parts) {
    // Whatever is not named falls under default-src 'none'. 'wasm-unsafe-eval' lets the page
    // compile its WebAssembly, and data: images let the inlined icon show.
    return "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; script-src" + parts.scripts +
           " 'wasm-unsafe-eval'; style-src" + parts.styles + "; img-src data:\">\n";
}

constexpr const char* PlayerMissing = ": cannot read the web player; --player DIR names the folder that holds it "
                                      "(in the source tree, scripts/build-web.sh builds it into build-web/)";

// size is the whole file's and may exceed what was read; comparing it refuses a longer file
// instead of taking its first part.
bool readWhole(const std::string& path, size_t limit, std::vector<uint8_t>& bytes) {
    uintmax_t size = 0;
    return readFileStart(path, limit, bytes, size) && size <= limit;
}

bool replaceOnce(std::string& text, const std::string& tag, const std::string& with) {
    size_t at = text.find(tag);
    if (at == std::string::npos) return false;
    text.replace(at, tag.size(), with);
    return true;
}

// A page this tool wrote holds the quiz as its player reads it.
bool isQuizPage(const std::string& path) {
    // The text looked for is the start of the script that pageQuiz embeds, so the two spellings
    // must change together. Only the first MiB is searched.
    std::vector<uint8_t> start;
    uintmax_t size = 0;
    if (!readFileStart(path, 1 << 20, start, size)) return false;
    std::string text(start.begin(), start.end());
    return text.find("<script>window.lumoraEmbedded = {") != std::string::npos;
}

} // namespace

// Gathers and checks the inputs, builds the page in memory and turns to the output last, so a
// missing or unsuitable input stops the work before anything is written. Returns 0, or 1 after a
// message.
int pageQuiz(const std::string& quizPath, const std::string& outPath, std::string playerDir, bool force) {
    playerDir = playerFolder(playerDir);
    std::vector<uint8_t> quiz, info, html, program, page, wasm, style, icon;
    if (!fileExists(quizPath)) return fail(quizPath + ": no such file");
    // The files go in as they are, so the page plays what the program would.
    if (!readWhole(quizPath, PlayerFileLimit, quiz)) return fail(quizPath + ": cannot read the file (or over 16 MiB)");
    // The length test comes first: memcmp would read past the end of a shorter file.
    if (quiz.size() < MagicBytes || std::memcmp(quiz.data(), SlideMagic, MagicBytes) != 0)
        return fail(quizPath + ": not a slide file (it does not start with \"LOAR\" and a zero byte)");
    std::string infoPath = infoFileName(quizPath);
    // An absent info file is fine and becomes null in the page; one that exists but cannot be read
    // stops the work.
    bool haveInfo = fileExists(infoPath);
    if (haveInfo && !readWhole(infoPath, PlayerFileLimit, info)) return fail(infoPath + ": cannot read the file");

    const std::filesystem::path player(playerDir);
    const struct {
        const char* name;
        std::vector<uint8_t>* bytes;
    } parts[] = {{"index.html", &html}, {"lumora.js", &program}, {"page.js", &page}, {"lumora.wasm", &wasm}};
    for (const auto& part : parts) {
        std::string path = (player / part.name).string();
        if (!readWhole(path, PlayerFileLimit, *part.bytes))
            return fail(path + PlayerMissing);
    }
    // The stylesheet and the icon go inline too, when the player's page names them.
    const std::string playerPage(html.begin(), html.end());
    // A player page without one of these tags does not need its file: the vector stays empty and
    // the matching step below is skipped.
    const struct {
        const char* tag;
        const char* name;
        std::vector<uint8_t>* bytes;
    } named[] = {{StyleTag, "page.css", &style}, {IconTag, "favicon.svg", &icon}};
    for (const auto& part : named) {
        std::string path = (player / part.name).string();
        if (playerPage.find(part.tag) != std::string::npos && !readWhole(path, PlayerFileLimit, *part.bytes))
            return fail(path + PlayerMissing);
    }

    std::string text(html.begin(), html.end());
    std::string name = std::filesystem::path(quizPath).filename().string();
    InlineParts inlined;
    // The quiz goes in before the program's script, so window.lumoraEmbedded is set by the time
    // lumora.js runs. Base64 digits need no escaping in a script string; the file name may, hence
    // scriptString.
    std::string embedded = inlineScript("window.lumoraEmbedded = {name: " + scriptString(name) + ", wasm: \"" +
                                            base64(wasm) + "\", quiz: \"" + base64(quiz) + "\", info: " +
                                            (haveInfo ? "\"" + base64(info) + "\"" : std::string("null")) + "};",
                                        inlined) +
                           "\n";
    if (!replaceOnce(text, ProgramTag, embedded + inlineScript(scriptText(program), inlined)) ||
        !replaceOnce(text, PageTag, inlineScript(scriptText(page), inlined)))
        return fail((player / "index.html").string() + ": not a Lumora player page");
    if (!style.empty()) {
        std::string css(style.begin(), style.end());
        inlined.styles += digestSource(css);
        replaceOnce(text, StyleTag, "<style>" + css + "</style>");
    }
    if (!icon.empty())
        replaceOnce(text, IconTag, "<link rel=\"icon\" href=\"data:image/svg+xml;base64," + base64(icon) + "\">");
    // Without a stylesheet the directive still needs a source, and reads style-src 'none'.
    if (inlined.styles.empty()) inlined.styles = " 'none'";
    // The policy is made last because it needs the digests of the inlined parts, but goes in right
    // after the opening head tag (6 characters): a meta policy governs only what follows it.
    size_t head = text.find("<head>");
    text.insert(head == std::string::npos ? 0 : head + 6, (head == std::string::npos ? "" : "\n") + policyTag(inlined));

    InputFiles inputs;
    inputs.add(quizPath, "the quiz the page plays");
    if (haveInfo) inputs.add(infoPath, "the info file of the quiz");
    for (const auto& part : parts) inputs.add((player / part.name).string(), "a file of the player");
    const OutputRule rule{"the page", "a page lumora-slides wrote", isQuizPage, "name another file after -o"};
    std::string problem = outputProblem(outPath, rule, inputs, force);
    if (!problem.empty()) return fail(problem);
    PendingFile pending;
    std::string error;
    if (!writePending(outPath, std::vector<uint8_t>(text.begin(), text.end()), pending, error) ||
        !commitPending(pending, error))
        return fail(error);
    return 0;
}
