/*
 * Builds a self-contained page by replacing the script, style and icon tags of the player's HTML
 * with the contents themselves. Each inline script or style is hashed as it is written, and the
 * digests gather in an InlineParts. The policy tag is made last, from the complete list. The
 * digests cover the exact bytes between the tags, so text changed after hashing would be refused
 * by the browser. The caller's page is assigned only on success.
 */
#include "pipeline/quiz_page.h"

#include <array>
#include <cstdio>

#include "pipeline/sha256.h"

namespace {

constexpr const char* ProgramTag = "<script src=\"lumora.js\"></script>";
constexpr const char* PageTag = "<script src=\"page.js\"></script>";


// Three bytes become four digits of 6 bits, and '=' fills the places of absent bytes. The single
// byte 0x4D makes the group 0x4D0000, whose digits 19 and 16 give "TQ==".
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
    std::string text(bytes.begin(), bytes.end());
    std::string out;
    for (size_t at = 0;;) {
        size_t found = text.find("</script", at);
        out.append(text, at, found == std::string::npos ? std::string::npos : found - at);
        if (found == std::string::npos) break;
        // In an ordinary JavaScript string literal, \/ means the same as /, so the script's value
        // does not change. It also keeps PageTag, which ends in a closing script tag, from being
        // found inside the inlined program.
        out += "<\\/script";
        at = found + 8;
    }
    return out;
}

// The page allows its own inline parts alone, each named by its digest.
struct InlineParts {
    std::string scripts, styles; // CSP sources: 'sha256-...' each
};

// The leading space lets sources be appended one after another behind the directive's name.
std::string digestSource(const std::string& text) {
    std::array<uint8_t, 32> digest = sha256(text);
    return " 'sha256-" + base64(std::vector<uint8_t>(digest.begin(), digest.end())) + "'";
}

std::string inlineScript(const std::string& text, InlineParts& parts) {
    parts.scripts += digestSource(text);
    return "<script>" + text + "</script>";
}

// All loading is refused unless listed here. 'wasm-unsafe-eval' lets the scripts compile the
// embedded WebAssembly, and data: admits the inlined icon.
std::string policyTag(const InlineParts& parts) {
    return "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; script-src" + parts.scripts +
           " 'wasm-unsafe-eval'; style-src" + parts.styles + "; img-src data:\">\n";
}

bool replaceOnce(std::string& text, const std::string& tag, const std::string& with) {
    size_t at = text.find(tag);
    if (at == std::string::npos) return false;
    text.replace(at, tag.size(), with);
    return true;
}

} // namespace

bool quizPage(const PlayerFiles& player, const std::string& quizName, const std::vector<uint8_t>& quiz,
              const std::vector<uint8_t>* info, std::string& page) {
    const std::vector<uint8_t>& style = player.style;
    const std::vector<uint8_t>& icon = player.icon;
    std::string text(player.html.begin(), player.html.end());
    InlineParts inlined;
    // With the script tag that inlineScript adds, this has to begin exactly as QuizPageMarker
    // does, because the marker identifies a written page.
    std::string embedded = inlineScript("window.lumoraEmbedded = {name: " + scriptString(quizName) + ", wasm: \"" +
                                            base64(player.wasm) + "\", quiz: \"" + base64(quiz) + "\", info: " +
                                            (info ? "\"" + base64(*info) + "\"" : std::string("null")) + "};",
                                        inlined) +
                           "\n";
    // The embedded data goes before the program, so window.lumoraEmbedded is set by the time the
    // program runs. Both tags are required; the style and icon are optional.
    if (!replaceOnce(text, ProgramTag, embedded + inlineScript(scriptText(player.program), inlined)) ||
        !replaceOnce(text, PageTag, inlineScript(scriptText(player.page), inlined)))
        return false;
    if (!style.empty()) {
        std::string css(style.begin(), style.end());
        inlined.styles += digestSource(css);
        replaceOnce(text, PlayerStyleTag, "<style>" + css + "</style>");
    }
    if (!icon.empty())
        replaceOnce(text, PlayerIconTag, "<link rel=\"icon\" href=\"data:image/svg+xml;base64," + base64(icon) + "\">");
    // Without a stylesheet the directive still needs a source, and 'none' allows no style.
    if (inlined.styles.empty()) inlined.styles = " 'none'";
    // A policy in a meta tag governs only what follows it, so it goes straight after the head tag,
    // or at the very start when there is none.
    size_t head = text.find("<head>");
    text.insert(head == std::string::npos ? 0 : head + 6, (head == std::string::npos ? "" : "\n") + policyTag(inlined));
    page = std::move(text);
    return true;
}
