// A judged turn goes straight to the backend: only a host that lists the
// game's answers does anything with it.
#include "platform/backend.h"
#include "platform/platform.h"

namespace platform {

void reportJudgedTurn(const JudgedTurn& turn) { backend::showJudgedTurn(turn); }

} // namespace platform
