// The optional info file (data/quiz_format.h): six lines of notes for every
// slide, read into the info set; without it `noInfo` is set.
#pragma once

void loadInfoFile(const char* slideFileName);
