/*
 * Every message goes through a fixed "%s" format, so percent signs in it print as they are.
 */
#include "commands/tool_messages.h"

#include <cstdio>

void tellError(const std::string& what) { std::fprintf(stderr, "lumora-slides: %s\n", what.c_str()); }

void tellDone(const std::string& what) { std::printf("lumora-slides: %s\n", what.c_str()); }

int commandFailed(const std::string& what) {
    tellError(what);
    return 1;
}
