// Area-weighted fit of the picture: each output column (and row) is either one
// source column or a mix of two neighbours weighted by how much of the output
// pixel each covers. Rows are widened once and reused down the output.
#include "backends/sdl/scale.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/platform.h"

namespace {

constexpr int SourceWidth = platform::FramebufferWidth;
constexpr int SourceHeight = platform::FramebufferHeight;

struct Span {
    int first, second; // source pixels under the output pixel
    uint32_t weight;   // share of `second`, 0..256
};

std::vector<Span> columns, rows;
std::vector<uint32_t> wide[2];
int wideRow[2] = {-1, -1};

void buildSpans(std::vector<Span>& spans, int outputs, int sources) {
    spans.resize(static_cast<size_t>(outputs));
    for (int d = 0; d < outputs; ++d) {
        // Output pixel d covers source [d * sources, (d + 1) * sources) in units of 1 / outputs.
        int64_t start = static_cast<int64_t>(d) * sources, end = start + sources;
        int first = static_cast<int>(start / outputs), last = static_cast<int>((end - 1) / outputs);
        first = std::min(first, sources - 1);
        Span span = {first, first, 0};
        if (last > first && first + 1 < sources) {
            span.second = first + 1;
            span.weight = static_cast<uint32_t>((end - static_cast<int64_t>(first + 1) * outputs) * 256 / sources);
        }
        spans[static_cast<size_t>(d)] = span;
    }
}

uint32_t mix(uint32_t a, uint32_t b, uint32_t weight) {
    if (weight == 0 || a == b) return a;
    uint32_t keep = 256 - weight;
    uint32_t evenBytes = (((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * weight) >> 8) & 0x00FF00FFu;
    uint32_t oddBytes = (((a >> 8) & 0x00FF00FFu) * keep + ((b >> 8) & 0x00FF00FFu) * weight) & 0xFF00FF00u;
    return evenBytes | oddBytes;
}

// Source row `row` widened to the output columns first..last.
const uint32_t* widened(const uint8_t* framebuffer, const uint32_t* colours, int row, int first, int last) {
    int slot = wideRow[0] == row ? 0 : wideRow[1] == row ? 1 : -1;
    if (slot >= 0) return wide[slot].data();
    slot = wideRow[0] == row - 1 ? 1 : 0; // keep the row above, it may be mixed in next
    const uint8_t* source = framebuffer + row * SourceWidth;
    uint32_t* out = wide[slot].data();
    for (int x = first; x <= last; ++x) {
        const Span& span = columns[static_cast<size_t>(x)];
        out[x] = mix(colours[source[span.first]], colours[source[span.second]], span.weight);
    }
    wideRow[slot] = row;
    return out;
}

int firstOutput(int source, int sources, int outputs) { return source * outputs / sources; }
int lastOutput(int source, int sources, int outputs) {
    return std::min(outputs - 1, ((source + 1) * outputs + sources - 1) / sources - 1);
}

} // namespace

namespace sdlwindow {

Box fitPicture(const uint8_t* framebuffer, const uint32_t colours[256], uint8_t* picture, int pitch, int width,
               int height, Box source) {
    if (width <= 0 || height <= 0) return {0, 0, -1, -1};
    if (static_cast<int>(columns.size()) != width) buildSpans(columns, width, SourceWidth);
    if (static_cast<int>(rows.size()) != height) buildSpans(rows, height, SourceHeight);
    for (auto& buffer : wide) buffer.resize(static_cast<size_t>(width));
    wideRow[0] = wideRow[1] = -1;
    Box out = {firstOutput(std::max(source.x0, 0), SourceWidth, width),
               firstOutput(std::max(source.y0, 0), SourceHeight, height),
               lastOutput(std::min(source.x1, SourceWidth - 1), SourceWidth, width),
               lastOutput(std::min(source.y1, SourceHeight - 1), SourceHeight, height)};
    size_t bytes = static_cast<size_t>(out.x1 - out.x0 + 1) * 4;
    for (int y = out.y0; y <= out.y1; ++y) {
        const Span& span = rows[static_cast<size_t>(y)];
        uint32_t* line = reinterpret_cast<uint32_t*>(picture + static_cast<std::ptrdiff_t>(y) * pitch);
        const uint32_t* upper = widened(framebuffer, colours, span.first, out.x0, out.x1);
        if (span.weight == 0) {
            std::memcpy(line + out.x0, upper + out.x0, bytes);
            continue;
        }
        const uint32_t* lower = widened(framebuffer, colours, span.second, out.x0, out.x1);
        for (int x = out.x0; x <= out.x1; ++x) line[x] = mix(upper[x], lower[x], span.weight);
    }
    return out;
}

Placement placePicture(int outputWidth, int outputHeight) {
    int width = outputWidth, height = outputWidth * 3 / 4;
    if (height > outputHeight) {
        height = outputHeight;
        width = outputHeight * 4 / 3;
    }
    return {(outputWidth - width) / 2, (outputHeight - height) / 2, width, height};
}

} // namespace sdlwindow
