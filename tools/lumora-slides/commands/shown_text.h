// Text from files and file names, on a terminal: a control character (C0
// but the line break, DEL, C1) or a byte that is not UTF-8 is shown as a
// visible escape such as \x1b, so no file can move the cursor, retitle the
// window or hide what follows.
#pragma once

#include <string>
#include <string_view>

std::string shownText(std::string_view text);

// From here on everything the tool prints on standard output and standard
// error is shown as `shownText` shows it.
void showOutputAsText();
