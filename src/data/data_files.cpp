// Shared file operations of the loaders. Files open for reading only, so a
// read-only slide file installed for every user loads like any other.
#include "data/data_files.h"

#include "platform/platform.h"

int openDataFile(const char* name) { return platform::fileOpenForReading(name); }

uint16_t readDataFile(void* destination, uint16_t count, int handle) {
    return platform::fileRead(handle, destination, count);
}

int closeDataFile(int handle) { return platform::fileClose(handle); }
