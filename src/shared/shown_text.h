// Text from files and file names, on a terminal: a control character (C0
// but the line break, DEL, C1) or a byte that is not UTF-8 is shown as a
// visible escape such as \x1b, so no file can move the cursor, retitle the
// window or hide what follows.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

std::string shownText(std::string_view text);

// A file or folder as every message names it: in double quotes, shown as
// above, with a quote or backslash of its own as \" and \\ so that the name
// ends where the quotes do ("my photos/a\x1bb.jpg").
std::string quotedPath(std::string_view path);

// How many bytes at the end of `text` begin a UTF-8 sequence that the text
// cuts short (0 to 3): a stream shows them with what comes next.
size_t unfinishedSequence(std::string_view text);
