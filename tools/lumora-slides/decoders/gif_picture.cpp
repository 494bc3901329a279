#include "decoders/gif_picture.h"

#include <algorithm>
#include <cstring>

#include <gif_lib.h>

#include "picture/shrink.h"

namespace {

// The frame's coded data is read against a budget: giflib's LZW decoder
// takes time for every code, pixel or not, and a frame of clear codes alone
// would keep it busy for minutes.
struct Memory {
    const std::vector<uint8_t>& bytes;
    size_t at;
    DecodeBudget* frame = nullptr;
    bool overBudget = false;
};

int readMemory(GifFileType* gif, GifByteType* buffer, int size) {
    Memory& m = *static_cast<Memory*>(gif->UserData);
    size_t count = size < 0 ? 0 : std::min(static_cast<size_t>(size), m.bytes.size() - m.at);
    if (m.frame && !m.frame->spend(static_cast<int64_t>(count))) return m.overBudget = true, 0;
    std::memcpy(buffer, m.bytes.data() + m.at, count);
    m.at += count;
    return static_cast<int>(count);
}

// The transparent index a graphics control block gives, or -1.
int transparentIndex(GifByteType* block) {
    GraphicsControlBlock control;
    return block && DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK ? control.TransparentColor : -1;
}

// Draws the frame whose descriptor was just read on the black canvas, row
// by row into the reducer.
std::string drawFrame(GifFileType* gif, int transparent, RowShrinker& shrinker, const PictureLimits& limits) {
    if (DGifGetImageDesc(gif) != GIF_OK) return "the picture is damaged";
    const GifImageDesc& frame = gif->Image;
    std::string problem = pictureSizeProblem(frame.Width, frame.Height, limits);
    if (!problem.empty()) return problem;
    const ColorMapObject* colours = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    if (!colours) return "the GIF picture has no colours";
    // Twelve bits a pixel is the most a sound frame's codes take; four bytes leave room to spare.
    DecodeBudget budget{int64_t{frame.Width} * frame.Height * 4 + 65536};
    Memory& memory = *static_cast<Memory*>(gif->UserData);
    memory.frame = &budget;
    // Interlaced rows come in four passes: every 8th from 0, from 4, every
    // 4th from 2, every 2nd from 1; such a frame is read whole first, a
    // byte a pixel, and any other a row at a time as the canvas needs it.
    size_t width = static_cast<size_t>(frame.Width);
    std::vector<GifPixelType> rows(width * (frame.Interlace ? static_cast<size_t>(frame.Height) : 1));
    const int starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
    for (int pass = 0; frame.Interlace && pass < 4; ++pass)
        for (int y = starts[pass]; y < frame.Height; y += steps[pass])
            if (DGifGetLine(gif, &rows[static_cast<size_t>(y) * width], frame.Width) != GIF_OK)
                return memory.overBudget ? TakesTooLong : "the picture is damaged";
    std::vector<uint8_t> canvas(static_cast<size_t>(gif->SWidth) * 3);
    for (int64_t top = 0; top < gif->SHeight || top < int64_t{frame.Top} + frame.Height; ++top) {
        int64_t y = top - frame.Top;
        bool inFrame = y >= 0 && y < frame.Height;
        const GifPixelType* row = frame.Interlace && inFrame ? &rows[static_cast<size_t>(y) * width] : rows.data();
        if (inFrame && !frame.Interlace && DGifGetLine(gif, rows.data(), frame.Width) != GIF_OK)
            return memory.overBudget ? TakesTooLong : "the picture is damaged";
        if (top >= gif->SHeight) continue; // the rest of a frame reaching past the canvas
        std::fill(canvas.begin(), canvas.end(), 0);
        for (int x = 0; inFrame && x < frame.Width; ++x) {
            int64_t left = int64_t{frame.Left} + x;
            if (left >= gif->SWidth || row[x] == transparent || row[x] >= colours->ColorCount) continue;
            const GifColorType& c = colours->Colors[row[x]];
            uint8_t* out = &canvas[static_cast<size_t>(left) * 3];
            out[0] = c.Red, out[1] = c.Green, out[2] = c.Blue;
        }
        shrinkRow(shrinker, canvas.data(), 3);
    }
    return "";
}

// Reads records up to the first frame, with the transparent index the
// graphics control block before it gives, and draws that frame.
std::string readFirstFrame(GifFileType* gif, RowShrinker& shrinker, const PictureLimits& limits) {
    int transparent = -1;
    for (;;) {
        GifRecordType record;
        if (DGifGetRecordType(gif, &record) != GIF_OK) return "the picture is damaged";
        if (record == TERMINATE_RECORD_TYPE) return "the GIF picture has no frame";
        if (record == IMAGE_DESC_RECORD_TYPE) return drawFrame(gif, transparent, shrinker, limits);
        if (record != EXTENSION_RECORD_TYPE) continue;
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif, &code, &block) != GIF_OK) return "the picture is damaged";
        if (code == GRAPHICS_EXT_FUNC_CODE) transparent = transparentIndex(block);
        while (block)
            if (DGifGetExtensionNext(gif, &block) != GIF_OK) return "the picture is damaged";
    }
}

} // namespace

bool loadGif(const std::vector<uint8_t>& bytes, Picture& picture, std::string& error, const PictureLimits& limits,
             const ShrinkGoal& goal) {
    Memory memory{bytes, 0};
    int status = 0;
    GifFileType* gif = DGifOpen(&memory, readMemory, &status);
    if (!gif) return error = std::string("not a readable GIF picture (") + GifErrorString(status) + ")", false;
    error = pictureSizeProblem(gif->SWidth, gif->SHeight, limits);
    if (error.empty()) {
        RowShrinker shrinker;
        startShrinking(shrinker, gif->SWidth, gif->SHeight, 1, goal, picture);
        error = readFirstFrame(gif, shrinker, limits);
        if (error == "the picture is damaged" && gif->Error) error += std::string(" (") + GifErrorString(gif->Error) + ")";
    }
    DGifCloseFile(gif, &status);
    if (!error.empty()) picture = Picture{};
    return error.empty();
}
