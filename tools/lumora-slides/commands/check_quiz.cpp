// check: whether a slide file, and its info file if there is one, will be
// loaded whole and shown as meant. One line per finding. Given a manifest,
// it says what make would say of it, without writing anything.
#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

#include "commands/commands.h"
#include "data/code_page.h"
#include "data/field_text.h"
#include "data/quiz_format.h"
#include "commands/file_bytes.h"
#include "commands/manifest.h"
#include "commands/text_encoding.h"
#include "shared/shown_text.h"
#include "pipeline/text_fit.h"
#include "pipeline/text_rules.h"

namespace {

// Checks a quiz's slide file and, if there is one, its info file, printing each finding as soon as
// it is met. checkQuiz first settles that the bytes are a slide file, handing a manifest to
// checkManifest, then goes through the size, the title, the slide records, the names against each
// other and the info file. One Findings goes through these checks and gathers the counts that
// decide the exit status and the letters that noteLetters lists, so the note has to come after the
// last text is read.
struct Findings {
    std::string file; // quoted, as the findings name it
    // A finding in `count` fails the check in any case, one in `warnings` only under --strict.
    int count = 0;
    int warnings = 0;
    std::set<uint8_t> letters; // bytes 128 to 255 in the texts
    void add(const std::string& what) {
        std::printf("%s: %s\n", file.c_str(), what.c_str());
        ++count;
    }
    // What the game shows oddly but plays: a finding only with --strict.
    void warn(const std::string& what) {
        std::printf("%s: warning: %s\n", file.c_str(), what.c_str());
        ++warnings;
    }
};

// A text field: its terminator, its characters and whether it fits where
// the screens show it.
void checkField(Findings& findings, const std::string& what, const uint8_t* field, size_t fieldBytes,
                QuizText kind) {
    // At most one problem is reported for a field: a missing terminator ends the check at once,
    // and the size is judged only for a text whose spacing and characters passed.
    FieldText text = readField(field, fieldBytes);
    if (!text.terminated) {
        findings.add(what + ": no zero byte within its " + std::to_string(fieldBytes) + " bytes");
        return;
    }
    // The cast matters where char is signed: byte 0x84 would compare as -124 and be missed.
    for (char c : text.text)
        if (static_cast<uint8_t>(c) >= 128) findings.letters.insert(static_cast<uint8_t>(c));
    std::string shown = codePageToUtf8(text.text); // quoted as the screens show it
    std::string problem = kind == QuizText::Name ? nameSpacingProblem(shown) : "";
    // One byte of the field is the terminator's, so the text may take up to fieldBytes - 1.
    if (problem.empty()) problem = textProblem(shown, fieldBytes - 1);
    if (!problem.empty()) return findings.add(what + " \"" + shown + "\": " + problem);
    problem = sizeProblem(kind, shown);
    if (!problem.empty()) findings.add(what + " \"" + shown + "\": " + problem);
}

std::string slideLabel(size_t i) { return "slide " + std::to_string(i + 1); }

// Reads the whole record without a bounds check, so `i` must be below the number of complete
// records in `file`.
void checkRecord(Findings& findings, const std::vector<uint8_t>& file, size_t i) {
    const uint8_t* record = file.data() + recordOffset(i);
    checkField(findings, slideLabel(i) + " name", record + SlideNameOffset, NameBytes, QuizText::Name);
    int interface = 0, bright = 0;
    for (size_t p = 0; p < SlideImageWidth * SlideImageHeight; ++p) interface += record[SlideImageOffset + p] < 16;
    // Starts at byte 48, past the three components of each of the 16 interface colours, whose
    // values are not judged here.
    for (size_t c = 16 * 3; c < PaletteBytes; ++c) bright += record[c] > 63;
    if (interface)
        findings.add(slideLabel(i) + ": " + std::to_string(interface) +
                     " image pixels use the interface colours 0 to 15");
    if (bright)
        findings.add(slideLabel(i) + ": " + std::to_string(bright) +
                     " palette components above 63 in entries 16 to 255");
}

// Compares each pair once, so three slides sharing a name give three findings: 1 and 2, 1 and 3, 2
// and 3.
void checkNames(Findings& findings, const std::vector<uint8_t>& file, size_t whole) {
    std::vector<FieldText> names;
    for (size_t i = 0; i < whole; ++i) names.push_back(readField(file.data() + recordOffset(i) + SlideNameOffset, NameBytes));
    for (size_t i = 0; i < whole; ++i)
        for (size_t j = i + 1; j < whole; ++j)
            if (sameOnTheBoard(codePageToUtf8(names[i].text), codePageToUtf8(names[j].text)))
                findings.add(slideLabel(i) + " and " + slideLabel(j) + " have the same name \"" +
                             codePageToUtf8(names[i].text) +
                             "\" (letter case and spaces aside)");
}

void checkInfo(Findings& findings, const std::string& path) {
    std::vector<uint8_t> info;
    uintmax_t size = 0;
    if (!readFileStart(path, InfoSetBytes, info, size)) {
        findings.add("info file " + quotedPath(path) + ": " + unreadableReason(path, "info file"));
        return;
    }
    // A wrong size does not end the check: the lines that were read complete are still looked at
    // below.
    if (size < InfoSetBytes)
        findings.add("info file truncated: " + std::to_string(size) + " bytes, " + std::to_string(InfoSetBytes) +
                     " expected");
    if (size > InfoSetBytes)
        findings.add("info file has " + std::to_string(size - InfoSetBytes) + " extra bytes after the 20th slide's text");
    std::vector<size_t> without;
    for (size_t i = 0; i < SlideCount; ++i) {
        // Stays false for a slide whose lines are all empty or lie beyond the end of a short file,
        // so both kinds land in the one warning about missing info.
        bool text = false;
        for (size_t line = 0; line < InfoLines; ++line)
            if (infoLineOffset(i, line) + InfoLineBytes <= info.size()) {
                checkField(findings, slideLabel(i) + " info line " + std::to_string(line + 1),
                           info.data() + infoLineOffset(i, line), InfoLineBytes, QuizText::InfoLine);
                text = text || info[infoLineOffset(i, line)] != 0;
            }
        if (!text) without.push_back(i);
    }
    std::string warning = missingInfoWarning(without);
    if (!warning.empty()) findings.warn(warning);
}

// A manifest rather than a slide file: its first line that is not blank or a
// comment starts with title or slide.
bool looksLikeManifest(const std::vector<uint8_t>& file) {
    std::string text(file.begin(), file.end());
    // Skips the three bytes of a UTF-8 byte order mark, which would otherwise hide the first
    // keyword.
    size_t at = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    while (at < text.size()) {
        size_t end = std::min(text.find('\n', at), text.size());
        // Newline is not among the skipped characters, so on a blank line `start` stops at `end`
        // or, at the end of the text, is npos; either way the line is passed over. In "\n#
        // quiz\ntitle X" the first two lines are skipped and the third answers true.
        size_t start = text.find_first_not_of(" \t\r", at);
        if (start < end && text[start] != '#')
            return text.compare(start, 6, "title ") == 0 || text.compare(start, 6, "slide ") == 0;
        at = end + 1;
    }
    return false;
}

// Bytes beyond ASCII are Lumora's own letters; another program may have
// meant others by them, so the maker sees which letters the game will show.
void noteLetters(const Findings& findings) {
    if (findings.letters.empty()) return;
    std::string list;
    size_t listed = 0;
    for (uint8_t byte : findings.letters) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", byte);
        // `listed` counts the letters begun, this one included, so the last gets " and ": three
        // letters read A, B and C. The set gives them in byte order, each once.
        if (listed > 0) list += ++listed == findings.letters.size() ? " and " : ", ";
        else ++listed;
        list += '"';
        list += utf8(codePageCharacter(byte));
        list += "\" (";
        list += hex;
        list += ')';
    }
    std::printf("%s: note: the texts show %s as Lumora's letters; a quiz made with another program may have "
                "meant other letters by these bytes\n",
                findings.file.c_str(), list.c_str());
}

} // namespace

// Returns 0 when the quiz passes and 1 when it does not; for a manifest the status is
// checkManifest's.
int checkQuiz(const std::string& path, bool strict) {
    std::vector<uint8_t> file;
    uintmax_t size = 0;
    Findings findings{quotedPath(path), 0, 0, {}};
    if (!readFileStart(path, SlideFileBytes, file, size)) {
        findings.add(unreadableReason(path));
        return 1;
    }
    // The length is tested first, since std::equal would read past the end of a shorter file.
    if (file.size() < MagicBytes || !std::equal(SlideMagic, SlideMagic + MagicBytes, file.begin())) {
        if (looksLikeManifest(file) || looksLikeUtf16(file)) return checkManifest(path, strict); // Notepad's "Unicode"
        findings.add("not a slide file: it does not begin with \"LOAR\" and a zero byte");
        return 1;
    }
    if (size < SlideFileBytes) {
        // The first incomplete slide, counted from 1, or 0 when even the header is cut short. A
        // file ending 10 bytes into the third record gives 2 + 1 = 3, "slides 3 to 20 are".
        size_t first = size < SlideHeaderBytes ? 0 : (size - SlideHeaderBytes) / SlideRecordBytes + 1;
        std::string missing = first == 0    ? "the title and all slides are"
                              : first == 20 ? "slide 20 is"
                                            : "slides " + std::to_string(first) + " to 20 are";
        findings.add("truncated: " + std::to_string(size) + " bytes, " + std::to_string(SlideFileBytes) +
                     " expected; " + missing + " incomplete");
    }
    if (size > SlideFileBytes)
        findings.add(std::to_string(size - SlideFileBytes) + " extra bytes after the 20th slide");
    if (file.size() >= SlideHeaderBytes) checkField(findings, "title", file.data() + TitleOffset, TitleBytes, QuizText::Title);
    // Only complete records are counted. The header test also keeps the unsigned subtraction from
    // wrapping round to a huge count.
    size_t whole = file.size() < SlideHeaderBytes ? 0 : (file.size() - SlideHeaderBytes) / SlideRecordBytes;
    for (size_t i = 0; i < whole; ++i) checkRecord(findings, file, i);
    checkNames(findings, file, whole);
    if (fileExists(infoFileName(path))) checkInfo(findings, infoFileName(path));
    noteLetters(findings);
    // The letters note is in neither count, so a quiz can get the note and still be called sound.
    if (findings.count == 0 && findings.warnings == 0) std::printf("%s: sound\n", findings.file.c_str());
    if (findings.count == 0 && findings.warnings > 0 && strict)
        std::printf("%s: --strict: %d %s, so it is not sound\n", findings.file.c_str(), findings.warnings,
                    findings.warnings == 1 ? "warning" : "warnings");
    return findings.count == 0 && (findings.warnings == 0 || !strict) ? 0 : 1;
}
