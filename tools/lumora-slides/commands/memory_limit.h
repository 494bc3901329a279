// Memory running out is a message, not an abort: every allocation of the
// tool's own code that fails ends it with "lumora-slides: not enough memory
// for "FILE" (N MB asked); close other programs or use --jobs 1", status 1,
// its temporary files removed. FILE is what the thread was working on.
#pragma once

#include <string>

// Names the file this thread works on from now on.
void workingOn(const std::string& path);
