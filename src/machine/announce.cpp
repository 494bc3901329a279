// What the screen says goes straight to the backend: only a host that speaks
// for the screen does anything with it.
#include "platform/backend.h"
#include "platform/platform.h"

namespace platform {

void announce(const Announcement& announcement) { backend::announce(announcement); }

void say(const char* text) { announce({AnnouncementKind::Words, text, nullptr, 0}); }

} // namespace platform
