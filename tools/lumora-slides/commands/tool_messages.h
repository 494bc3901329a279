// How the tool tells its user what stopped it, what to look at and what it
// did: a line after its name, so that a script's log says which program
// wrote it.
#pragma once

#include <string>

// "lumora-slides: WHAT" on standard error.
void tellError(const std::string& what);

// A command's failure, told so; the status the command then returns.
int commandFailed(const std::string& what);

// "lumora-slides: WHAT" on standard output: what a command wrote, or a note
// on it.
void tellDone(const std::string& what);
