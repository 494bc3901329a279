#include "commands/memory_limit.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include <unistd.h>

#include "commands/file_bytes.h"
#include "shared/shown_text.h"

namespace {

// Fixed memory: there is none to be had when it is read. It holds the file
// already quoted (a byte shown as \xNN takes four).
thread_local char current[PATH_MAX * 4 + 3] = "";

#if LUMORA_OWN_ALLOCATIONS
void say(const char* text, size_t size) {
    while (size > 0) {
        ssize_t done = ::write(STDERR_FILENO, text, size);
        if (done <= 0) return;
        text += done, size -= static_cast<size_t>(done);
    }
}

[[noreturn]] void outOfMemory(size_t asked) {
    char text[sizeof current + 160];
    size_t at = 0;
    auto put = [&](const char* part) {
        for (; *part && at < sizeof text - 1; ++part) text[at++] = *part;
    };
    put("lumora-slides: not enough memory for ");
    put(current);
    char size[64];
    std::snprintf(size, sizeof size, " (%zu MB asked); ", (asked + (1u << 20) - 1) >> 20);
    put(size);
    put("close other programs or use --jobs 1\n");
    std::fflush(stdout);
    say(text, at);
    removeTemporaries();
    ::_exit(1);
}

void* allocate(size_t size) {
    if (size == 0) size = 1;
    if (void* memory = std::malloc(size)) return memory;
    outOfMemory(size);
}
#endif

} // namespace

void workingOn(const std::string& path) {
    std::string shown = quotedPath(path);
    size_t size = std::min(shown.size(), sizeof current - 1);
    std::memcpy(current, shown.data(), size);
    current[size] = '\0';
}

// The tool's own allocations, through one place; the libraries' C
// allocations fail as their decoders report.
#if LUMORA_OWN_ALLOCATIONS
void* operator new(size_t size) { return allocate(size); }
void* operator new[](size_t size) { return allocate(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, size_t) noexcept { std::free(memory); }
#endif
