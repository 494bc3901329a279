// The file operations every data-file loader shares. Data files are only ever
// read: nothing is written to them.
#pragma once

#include <cstdint>

int openDataFile(const char* name);                           // handle, or 0
uint16_t readDataFile(void* destination, uint16_t count, int handle); // bytes read
int closeDataFile(int handle);
