// PNG pictures, decoded by libspng from memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "picture.h"

bool isPng(const std::vector<uint8_t>& bytes);
bool loadPng(const std::vector<uint8_t>& bytes, Picture& picture, std::string& error, const PictureLimits& limits);
