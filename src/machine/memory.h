// The memory pool's test control.
#pragma once

#include <cstdint>

namespace machine {

// Refuses the allocation with this 1-based number (0: refuse none).
void refuseAllocation(uint32_t number);

} // namespace machine
