// The memory pool. Blocks come zeroed, so nothing a short file leaves unfilled
// ever shows stale memory.
#include <cstdlib>

#include "machine/memory.h"

#include "platform/platform.h"

namespace {
uint32_t requests = 0;
uint32_t refusedRequest = 0;
} // namespace

namespace machine {

void refuseAllocation(uint32_t number) {
    refusedRequest = number;
    requests = 0;
}

} // namespace machine

namespace platform {

void* memoryAllocate(uint32_t bytes) {
    ++requests;
    if (refusedRequest != 0 && requests == refusedRequest) return nullptr;
    return std::calloc(1, bytes == 0 ? 1 : bytes);
}

void memoryRelease(void* block) { std::free(block); }

} // namespace platform
