// The optional info file: the slide file's name with ".INF" appended, 20
// records of six 28-byte lines.
#pragma once

#include <string>

std::string infoFileName(const char* slideFileName);
void loadInfoFile(const char* slideFileName);
