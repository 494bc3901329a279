// What lumora-slides prints comes from files and file names too: titles,
// names, paths. Its standard output and standard error are filtered as
// `shownText` (shared/shown_text.h) shows text, so no file can send the
// terminal a command.
#pragma once

// From here on everything the tool prints on standard output and standard
// error is shown as `shownText` shows it.
void showOutputAsText();
