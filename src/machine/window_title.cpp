// The title the window bar or the browser's tab shows for a quiz, in the
// UTF-8 that title bars take.
#include "machine/window_title.h"

#include "platform/backend.h"
#include "platform/platform.h"

namespace machine {

std::string windowTitleFor(const char* quizTitle) {
    std::string name;
    for (const char* c = quizTitle == nullptr ? "" : quizTitle; *c != '\0'; ++c) {
        unsigned char byte = static_cast<unsigned char>(*c);
        name += (byte >= 32 && byte != 127) ? static_cast<char>(byte) : '?';
    }
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name.empty() ? "Lumora" : "Lumora - " + name;
}

} // namespace machine

namespace platform {

void setWindowTitle(const char* quizTitle) { backend::setTitleText(machine::windowTitleFor(quizTitle).c_str()); }

} // namespace platform
