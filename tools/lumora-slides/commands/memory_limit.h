// Memory running out is a message, not an abort: every allocation of the
// tool's own code that fails ends it with "lumora-slides: not enough memory
// for "FILE" (N MB asked); close other programs or use --jobs 1", status 1,
// its temporary files removed. FILE is what the thread was working on.
#pragma once

#include <string>

// Names the file this thread works on from now on.
void workingOn(const std::string& path);

// AddressSanitizer has its own allocator, which must see every allocation
// and release: under it the tool's allocations are left to it, and memory
// running out is its report.
#if defined(__SANITIZE_ADDRESS__)
#define LUMORA_OWN_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMORA_OWN_ALLOCATIONS 0
#endif
#endif
#ifndef LUMORA_OWN_ALLOCATIONS
#define LUMORA_OWN_ALLOCATIONS 1
#endif
constexpr bool OutOfMemoryIsAMessage = LUMORA_OWN_ALLOCATIONS;
