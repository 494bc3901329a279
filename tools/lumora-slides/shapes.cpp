/*
 * Draws a picture from a text that names one shape a line. The lines are split into words and
 * parsed in turn; each sound one sets the canvas or adds a shape, with the box around it, to a
 * list kept in the text's order. When all lines are read, the canvas is scaled to a pixel size and
 * points in each pixel are looked up in that list, from the last shape back. The canvas has to
 * come before the first shape, and the first bad line ends the work with its number in the error.
 */
#include "shapes.h"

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
        // A negative width or height puts low beyond high, so inside turns every point away and
        // the rect paints nothing.
        shape.low = {shape.a, shape.b}, shape.high = {shape.c, shape.d};
    } else if (shape.kind == Shape::Circle) {
        // A radius may be negative: inside squares it, so the box has to drop the sign as well.
        shape.low = {shape.a - std::fabs(shape.c), shape.b - std::fabs(shape.c)};
        shape.high = {shape.a + std::fabs(shape.c), shape.b + std::fabs(shape.c)};
    } else {
        // Needs at least one corner: a star brings ten, and parseLine refuses a polygon of fewer
        // than three.
        shape.low = shape.high = shape.corners[0];
        for (const Point& p : shape.corners) {
            shape.low = {std::min(shape.low.x, p.x), std::min(shape.low.y, p.y)};
            shape.high = {std::max(shape.high.x, p.x), std::max(shape.high.y, p.y)};
        }
    }
}

bool inside(const Shape& shape, double x, double y) {
    // The box spares most far points the polygon's walk over its corners.
    if (x < shape.low.x || x > shape.high.x || y < shape.low.y || y > shape.high.y) return false;
    switch (shape.kind) {
    case Shape::Rect:
        // Left and top edges belong to the rect, right and bottom ones do not, so of two rects
        // side by side only one holds a point on the shared edge.
        return x >= shape.a && x < shape.c && y >= shape.b && y < shape.d;
    case Shape::Circle:
        return (x - shape.a) * (x - shape.a) + (y - shape.b) * (y - shape.b) < shape.c * shape.c;
    case Shape::Polygon: {
        // Counts the edges to the right of the point; an odd number means inside. In a square from
        // 0,0 to 10,10 the point 5,5 has only the edge at x 10 to its right: one flip, inside. An
        // area the outline goes round twice counts as outside.
        bool in = false;
        const std::vector<Point>& p = shape.corners;
        // j starts at the last corner, which closes the outline. A level edge fails the first
        // test, so the division by the difference in y is never by zero.
        for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
            if ((p[i].y > y) != (p[j].y > y) && x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
                in = !in;
        return in;
    }
    }
    return false;
}

bool parseColour(const std::string& word, uint8_t out[3]) {
    if (word.size() != 7 || word[0] != '#') return false;
    for (int i = 0; i < 3; ++i) {
        char* end = nullptr;
        std::string hex = word.substr(1 + 2 * i, 2);
        long value = std::strtol(hex.c_str(), &end, 16);
        // strtol would take a sign or a leading space, as in "+5"; both are refused. Two hex
        // digits stay within 0 to 255: "#FF8000" gives 255, 128, 0.
        if (*end != '\0' || hex.find_first_of("+- ") != std::string::npos) return false;
        out[i] = static_cast<uint8_t>(value);
    }
    return true;
}

bool parseNumber(const std::string& word, double& out) {
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    // The whole word must be a number ("12px" is not), and strtod's "inf" and "nan" are refused.
    return !word.empty() && *end == '\0' && std::isfinite(out) && std::fabs(out) < 1e6;
}

void addStar(Shape& shape, double cx, double cy, double r, double degrees) {
    const double pi = 3.14159265358979323846;
    // About 0.382: with an outer radius of 100 the inner corners lie 38.2 from the centre.
    const double innerRatio = std::cos(2 * pi / 5) / std::cos(pi / 5); // a regular five-pointed star
    shape.kind = Shape::Polygon;
    for (int k = 0; k < 10; ++k) {
        // Corners go clockwise from the top in steps of 36 degrees, outer and inner by turns; y
        // grows downwards, so angle 0 is at cy - r.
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
    // The colour is the last word, but a polygon has it first, before its corners, and a star with
    // a rotation has it before the degrees: "star 50 50 20 #FFFFFF 15" has it at word 4.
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
        // Given as corner, width and height, kept as two corners: 10 20 30 40 becomes 10, 20, 40,
        // 60.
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
    bound(shape);
    shapes.push_back(shape);
    return "";
}

} // namespace

bool renderShapes(const std::vector<uint8_t>& text, Picture& picture, std::string& error,
                  const PictureLimits& limits) {
    std::istringstream in(std::string(text.begin(), text.end()));
    std::string line;
    Point canvas{0, 0};
    bool haveCanvas = false;
    std::vector<Shape> shapes;
    // Blank lines and comments are counted too, so the number in an error matches the maker's
    // text.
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
        // Set only after parseLine has seen the old value, by which it tells a first canvas from a
        // second.
        haveCanvas = haveCanvas || w[0] == "canvas";
    }
    if (!haveCanvas) {
        error = "no canvas";
        return false;
    }
    // 640 by 400 or more, but no side above 4096: enough for any fit.
    double scale = std::min(std::max(640.0 / canvas.x, 400.0 / canvas.y), 4096.0 / std::max(canvas.x, canvas.y));
    // The tiny amount taken off keeps a rounding error from adding a pixel: 640.0000000001 stays
    // 640. A canvas of 1000 by 10 has scale 4.096 and becomes 4096 by 41.
    picture.width = static_cast<int>(std::ceil(canvas.x * scale - 1e-9));
    picture.height = static_cast<int>(std::ceil(canvas.y * scale - 1e-9));
    error = pictureSizeProblem(picture.width, picture.height, limits);
    if (!error.empty()) return false;
    picture.rgb.assign(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 3, 0);
    constexpr int Samples = 3; // per axis, for smooth edges
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            unsigned sum[3] = {0, 0, 0};
            for (int sy = 0; sy < Samples; ++sy)
                for (int sx = 0; sx < Samples; ++sx) {
                    // Samples lie at 1/6, 1/2 and 5/6 of the pixel, divided by the scale to get
                    // back to canvas units.
                    double u = (x + (sx + 0.5) / Samples) / scale, v = (y + (sy + 0.5) / Samples) / scale;
                    // Later lines lie on top, so the first hit from the end decides; a sample no
                    // shape holds adds nothing and counts as black.
                    for (size_t s = shapes.size(); s-- > 0;)
                        if (inside(shapes[s], u, v)) {
                            for (int c = 0; c < 3; ++c) sum[c] += shapes[s].colour[c];
                            break;
                        }
                }
            uint8_t* out = &picture.rgb[(static_cast<size_t>(y) * static_cast<size_t>(picture.width) + x) * 3];
            // Half the divisor is added to round to nearest: white on 3 of 9 samples is (765 + 4)
            // / 9 = 85.
            for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>((sum[c] + Samples * Samples / 2) / (Samples * Samples));
        }
    return true;
}
