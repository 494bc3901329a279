#include "decoders/shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

struct Point {
    double x, y;
};

struct Shape {
    enum Kind { Rect, Circle, Polygon } kind;
    uint8_t colour[3];
    double a = 0, b = 0, c = 0, d = 0; // rect: x0 y0 x1 y1; circle: cx cy r
    std::vector<Point> corners;
    Point low{0, 0}, high{0, 0};        // the box around it
};

void bound(Shape& shape) {
    if (shape.kind == Shape::Rect) {
        shape.low = {shape.a, shape.b}, shape.high = {shape.c, shape.d};
    } else if (shape.kind == Shape::Circle) {
        shape.low = {shape.a - std::fabs(shape.c), shape.b - std::fabs(shape.c)};
        shape.high = {shape.a + std::fabs(shape.c), shape.b + std::fabs(shape.c)};
    } else {
        shape.low = shape.high = shape.corners[0];
        for (const Point& p : shape.corners) {
            shape.low = {std::min(shape.low.x, p.x), std::min(shape.low.y, p.y)};
            shape.high = {std::max(shape.high.x, p.x), std::max(shape.high.y, p.y)};
        }
    }
}

// The sample positions along one axis, in drawing units: three a pixel.
constexpr int Samples = 3; // per axis, for smooth edges

std::vector<double> samplePositions(int pixels, double scale) {
    std::vector<double> at(static_cast<size_t>(pixels) * Samples);
    for (int p = 0; p < pixels; ++p)
        for (int k = 0; k < Samples; ++k) at[static_cast<size_t>(p * Samples + k)] = (p + (k + 0.5) / Samples) / scale;
    return at;
}

// A run of samples [from, to) in a row.
struct Span {
    size_t from, to;
};

size_t firstAtLeast(const std::vector<double>& at, double value) {
    return static_cast<size_t>(std::lower_bound(at.begin(), at.end(), value) - at.begin());
}

// The samples of the row at height `v` that the shape covers, as runs. A
// sample covers the point at its centre: inside a rectangle's left and top
// edges but not its right and bottom ones, strictly inside a circle, and
// inside a polygon by the even-odd rule.
void spansOf(const Shape& shape, double v, const std::vector<double>& us, std::vector<Span>& spans) {
    spans.clear();
    if (v < shape.low.y || v > shape.high.y) return;
    size_t lo = firstAtLeast(us, shape.low.x);
    size_t hi = static_cast<size_t>(std::upper_bound(us.begin(), us.end(), shape.high.x) - us.begin());
    if (lo >= hi) return;
    switch (shape.kind) {
    case Shape::Rect:
        if (v >= shape.b && v < shape.d) spans.push_back({std::max(lo, firstAtLeast(us, shape.a)), std::min(hi, firstAtLeast(us, shape.c))});
        break;
    case Shape::Circle: {
        // Covered samples are one run around the centre: find its two ends.
        auto covered = [&](size_t i) {
            return (us[i] - shape.a) * (us[i] - shape.a) + (v - shape.b) * (v - shape.b) < shape.c * shape.c;
        };
        size_t middle = std::clamp(firstAtLeast(us, shape.a), lo, hi);
        size_t from = lo, to = hi;
        for (size_t count = middle - lo; count > 0;) { // the first covered one left of the centre
            size_t half = count / 2;
            if (!covered(from + half)) from += half + 1, count -= half + 1;
            else count = half;
        }
        size_t end = middle;
        for (size_t count = hi - middle; count > 0;) { // the first uncovered one right of it
            size_t half = count / 2;
            if (covered(end + half)) end += half + 1, count -= half + 1;
            else count = half;
        }
        to = end;
        if (from < to) spans.push_back({from, to});
        break;
    }
    case Shape::Polygon: {
        // Where each edge crosses the row; a sample left of a crossing counts it.
        std::vector<size_t> crossings;
        const std::vector<Point>& p = shape.corners;
        for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
            if ((p[i].y > v) != (p[j].y > v))
                crossings.push_back(firstAtLeast(us, (p[j].x - p[i].x) * (v - p[i].y) / (p[j].y - p[i].y) + p[i].x));
        std::sort(crossings.begin(), crossings.end());
        // Left of the t-th crossing (from 0) a sample counts n - t of them.
        for (size_t t = 0; t + 1 < crossings.size(); ++t)
            if ((crossings.size() - t - 1) % 2 == 1) {
                size_t from = std::max(crossings[t], lo), to = std::min(crossings[t + 1], hi);
                if (from < to) spans.push_back({from, to});
            }
        break;
    }
    }
}

// The next sample at or after `i` that no shape covers yet.
size_t nextFree(std::vector<size_t>& next, size_t i) {
    size_t root = i;
    while (next[root] != root) root = next[root];
    while (next[i] != root) {
        size_t after = next[i];
        next[i] = root;
        i = after;
    }
    return root;
}

// Each sample takes the colour of the topmost shape that covers it: the
// shapes are laid from the top down, each only on samples still free, so a
// row costs its samples and its shapes' edges, whatever their number.
void drawRow(const std::vector<Shape>& shapes, double v, const std::vector<double>& us, std::vector<int>& owner) {
    std::vector<size_t> next(us.size() + 1);
    for (size_t i = 0; i < next.size(); ++i) next[i] = i;
    std::fill(owner.begin(), owner.end(), -1);
    std::vector<Span> spans;
    size_t free = us.size();
    for (size_t s = shapes.size(); s-- > 0 && free > 0;) {
        spansOf(shapes[s], v, us, spans);
        for (const Span& span : spans)
            for (size_t i = nextFree(next, span.from); i < span.to; i = nextFree(next, i + 1)) {
                owner[i] = static_cast<int>(s);
                next[i] = i + 1;
                --free;
            }
    }
}

bool parseColour(const std::string& word, uint8_t out[3]) {
    if (word.size() != 7 || word[0] != '#') return false;
    for (int i = 0; i < 3; ++i) {
        char* end = nullptr;
        std::string hex = word.substr(1 + 2 * i, 2);
        long value = std::strtol(hex.c_str(), &end, 16);
        if (*end != '\0' || hex.find_first_of("+- ") != std::string::npos) return false;
        out[i] = static_cast<uint8_t>(value);
    }
    return true;
}

bool parseNumber(const std::string& word, double& out) {
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    return !word.empty() && *end == '\0' && std::isfinite(out) && std::fabs(out) < 1e6;
}

void addStar(Shape& shape, double cx, double cy, double r, double degrees) {
    const double pi = 3.14159265358979323846;
    const double innerRatio = std::cos(2 * pi / 5) / std::cos(pi / 5); // a regular five-pointed star
    shape.kind = Shape::Polygon;
    for (int k = 0; k < 10; ++k) {
        double angle = (degrees + 36.0 * k) * pi / 180.0;
        double radius = k % 2 ? r * innerRatio : r;
        shape.corners.push_back({cx + radius * std::sin(angle), cy - radius * std::cos(angle)});
    }
}

// One line: a shape, or the canvas. "" when it is sound.
std::string parseLine(const std::vector<std::string>& w, bool haveCanvas, Point& canvas, std::vector<Shape>& shapes) {
    if (w[0] != "canvas" && w[0] != "rect" && w[0] != "circle" && w[0] != "star" && w[0] != "polygon")
        return "unknown shape \"" + w[0] + "\" (expected canvas, rect, circle, star or polygon)";
    if (w.size() < 2) return w[0] + " needs values";
    std::vector<double> n;
    size_t colourAt = w[0] == "polygon" ? 1 : w.size() - 1;
    if (w[0] == "star" && w.size() == 6) colourAt = 4;
    for (size_t i = 1; i < w.size(); ++i) {
        double value = 0;
        if (i == colourAt && w[0] != "canvas") continue;
        if (!parseNumber(w[i], value)) return "\"" + w[i] + "\" is not a number";
        n.push_back(value);
    }
    if (w[0] == "canvas") {
        if (haveCanvas) return "a second canvas";
        if (n.size() != 2 || n[0] <= 0 || n[1] <= 0 || n[0] / n[1] > 100 || n[1] / n[0] > 100)
            return "canvas needs a width and a height, both above 0";
        canvas = {n[0], n[1]};
        return "";
    }
    if (!haveCanvas) return "the canvas comes first";
    Shape shape{};
    if (!parseColour(w[colourAt], shape.colour)) return "\"" + w[colourAt] + "\" is not a colour #RRGGBB";
    if (w[0] == "rect" && n.size() == 4) {
        shape.kind = Shape::Rect;
        shape.a = n[0], shape.b = n[1], shape.c = n[0] + n[2], shape.d = n[1] + n[3];
    } else if (w[0] == "circle" && n.size() == 3) {
        shape.kind = Shape::Circle;
        shape.a = n[0], shape.b = n[1], shape.c = n[2];
    } else if (w[0] == "star" && (n.size() == 3 || n.size() == 4)) {
        addStar(shape, n[0], n[1], n[2], n.size() == 4 ? n[3] : 0.0);
    } else if (w[0] == "polygon" && n.size() >= 6 && n.size() % 2 == 0) {
        shape.kind = Shape::Polygon;
        for (size_t i = 0; i < n.size(); i += 2) shape.corners.push_back({n[i], n[i + 1]});
    } else {
        return "wrong number of values for " + w[0];
    }
    if (shapes.size() == MaxShapes) return "more than " + std::to_string(MaxShapes) + " shapes";
    size_t corners = shape.corners.size();
    for (const Shape& other : shapes) corners += other.corners.size();
    if (corners > MaxCorners) return "more than " + std::to_string(MaxCorners) + " corners in the drawing";
    bound(shape);
    shapes.push_back(shape);
    return "";
}

} // namespace

bool renderShapes(const std::vector<uint8_t>& text, Picture& picture, std::string& error,
                  const PictureLimits& limits) {
    if (text.size() > MaxShapesFileBytes) {
        error = "the drawing is larger than " + std::to_string(MaxShapesFileBytes / 1024) + " KiB";
        return false;
    }
    std::istringstream in(std::string(text.begin(), text.end()));
    std::string line;
    Point canvas{0, 0};
    bool haveCanvas = false;
    std::vector<Shape> shapes;
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty() || w[0][0] == '#') continue;
        std::string problem = parseLine(w, haveCanvas, canvas, shapes);
        if (!problem.empty()) {
            error = "line " + std::to_string(number) + ": " + problem;
            return false;
        }
        haveCanvas = haveCanvas || w[0] == "canvas";
    }
    if (!haveCanvas) {
        error = "no canvas";
        return false;
    }
    // 640 by 400 or more, but no side above 4096: enough for any fit.
    double scale = std::min(std::max(640.0 / canvas.x, 400.0 / canvas.y), 4096.0 / std::max(canvas.x, canvas.y));
    picture.width = static_cast<int>(std::ceil(canvas.x * scale - 1e-9));
    picture.height = static_cast<int>(std::ceil(canvas.y * scale - 1e-9));
    error = pictureSizeProblem(picture.width, picture.height, limits);
    if (!error.empty()) return false;
    picture.rgb.assign(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 3, 0);
    const std::vector<double> us = samplePositions(picture.width, scale), vs = samplePositions(picture.height, scale);
    std::vector<int> owner(us.size());
    std::vector<unsigned> sums(static_cast<size_t>(picture.width) * 3);
    for (int y = 0; y < picture.height; ++y) {
        std::fill(sums.begin(), sums.end(), 0u);
        for (int k = 0; k < Samples; ++k) {
            drawRow(shapes, vs[static_cast<size_t>(y * Samples + k)], us, owner);
            for (size_t i = 0; i < us.size(); ++i)
                if (owner[i] >= 0)
                    for (size_t c = 0; c < 3; ++c) sums[i / Samples * 3 + c] += shapes[static_cast<size_t>(owner[i])].colour[c];
        }
        uint8_t* out = &picture.rgb[static_cast<size_t>(y) * static_cast<size_t>(picture.width) * 3];
        for (size_t i = 0; i < sums.size(); ++i)
            out[i] = static_cast<uint8_t>((sums[i] + Samples * Samples / 2) / (Samples * Samples));
    }
    return true;
}
