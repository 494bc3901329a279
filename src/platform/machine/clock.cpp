// The BIOS tick count and the calendar clock, both kept by the backend.
#include "platform/backend.h"
#include "platform/machine/process.h"
#include "platform/platform.h"

namespace platform {

uint32_t readTickCount() { return backend::tickCount(); }

void waitForTickChange(uint32_t from) {
    while (backend::tickCount() == from) {
        backend::waitForTickChange(from);
        machine::exitOnPendingSignal();
    }
}

uint32_t calendarSeconds() { return backend::calendarSeconds(); }

} // namespace platform
