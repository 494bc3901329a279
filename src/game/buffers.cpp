// The eight buffers, each with its allocated flag, obtained in table order.
#include "game/buffers.h"

#include "data/font_file.h"
#include "data/quiz_format.h"
#include "data/slide_file.h"
#include "platform/platform.h"
#include "shared/game_state.h"
#include "shared/quit.h"

namespace {

struct Buffer {
    // Points at the game state's own pointer variable, so allocating and releasing update what the
    // rest of the program uses.
    uint8_t** block;
    uint32_t bytes;
    int16_t allocated;
};

Buffer buffers[] = {
    {&paletteBuffer, PaletteBytes, 0}, {&correctName, NameBytes, 0},     {&chosenName, NameBytes, 0},
    {&slideSet, SlideSetBytes, 0},     {&slideTitle, TitleBytes, 0},     {&answerTable, AnswerTableBytes, 0},
    {&fontTable, FontTableBytes, 0},   {&infoSet, InfoSetBytes, 0},
};

} // namespace

void allocateBuffers() {
    for (Buffer& buffer : buffers) {
        void* block = platform::memoryAllocate(buffer.bytes);
        // The flag is set only once a block is held. If the fourth request is refused, quit
        // reaches releaseBuffers through leaveProgram, and just the first three are released.
        if (block == nullptr) quit(BufferRefused);
        *buffer.block = static_cast<uint8_t*>(block);
        buffer.allocated = 1;
    }
}

void releaseBuffers() {
    for (Buffer& buffer : buffers) {
        if (!buffer.allocated) continue;
        platform::memoryRelease(*buffer.block);
        *buffer.block = nullptr;
        // Clearing the flag makes a second call skip this buffer instead of releasing it twice.
        buffer.allocated = 0;
    }
}
