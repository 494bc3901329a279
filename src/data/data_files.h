// The file operations every data-file loader shares. Data files are only ever
// read: nothing is written to them.
#pragma once

#include <cstdint>
#include <string>

int openDataFile(const char* name);                           // handle, or 0
uint16_t readDataFile(void* destination, uint16_t count, int handle); // bytes read
int closeDataFile(int handle);

// Where the program finds a data file: NAME as given when it exists there,
// else NAME inside FOLDER of the installed data folder ("" for the data folder
// itself) when it exists there; "" when it is in neither place. A name from
// the root is only ever taken as given, and an empty name is never found.
std::string findDataFile(const char* name, const char* folder);
// The place in the installed data folder that findDataFile looks in.
std::string installedDataFile(const char* name, const char* folder);
