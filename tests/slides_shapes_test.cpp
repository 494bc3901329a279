// lumora-slides' .shapes drawings: drawn row by row, they match the rule
// point by point (each sample takes the topmost shape over its centre), and
// their size is capped so that drawing one stays quick.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "decoders/shapes.h"

namespace {

using Bytes = std::vector<uint8_t>;

// What a to d hold depends on the kind, as covers() reads them: left, top, width and height for
// 'r'; centre and radius for 'c', which leaves d unused. A 'p' uses only its corners.
struct Drawn {
    char kind; // 'r', 'c' or 'p'
    double a, b, c, d;
    std::vector<std::pair<double, double>> corners;
    uint8_t colour[3];
};

// The rule, for one point: rectangles hold their left and top edges, circles
// only their inside, polygons by the even-odd rule.
bool covers(const Drawn& s, double x, double y) {
    if (s.kind == 'r') return x >= s.a && x < s.a + s.c && y >= s.b && y < s.b + s.d;
    if (s.kind == 'c') return (x - s.a) * (x - s.a) + (y - s.b) * (y - s.b) < s.c * s.c;
    bool in = false;
    const auto& p = s.corners;
    // j trails i and starts at the last corner, so the closing edge counts too. An edge with both
    // ends on the same side of y is skipped, which also keeps level edges from dividing by zero.
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        if ((p[i].second > y) != (p[j].second > y) &&
            x < (p[j].first - p[i].first) * (y - p[i].second) / (p[j].second - p[i].second) + p[i].first)
            in = !in;
    return in;
}

TEST(SlidesShapes, DrawingsMatchTheRulePointByPoint) {
    std::mt19937 random(7);
    auto between = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
    for (int drawing = 0; drawing < 4; ++drawing) {
        const double w = drawing % 2 ? 4 : 2, h = 3;
        std::string text = "canvas " + std::to_string(w) + " " + std::to_string(h) + "\n";
        std::vector<Drawn> shapes;
        for (int n = 0; n < 25; ++n) {
            // The kinds take turns, and left and top may lie half a unit outside the canvas, so
            // shapes also get cut at its edges. Braces evaluate left to right, which keeps the
            // random draws in a fixed order.
            Drawn s{"rcp"[n % 3], between(-0.5, w), between(-0.5, h), between(0, w), between(0, h), {}, {}};
            for (uint8_t& c : s.colour) c = static_cast<uint8_t>(random() % 256);
            char colour[8];
            std::snprintf(colour, sizeof colour, "#%02X%02X%02X", s.colour[0], s.colour[1], s.colour[2]);
            // Seventeen significant digits identify a double exactly, so the text describes the
            // very shapes covers() tests, with no rounding between them.
            auto number = [](double v) { char t[32]; std::snprintf(t, sizeof t, "%.17g", v); return std::string(t); };
            if (s.kind == 'r') text += "rect " + number(s.a) + " " + number(s.b) + " " + number(s.c) + " " + number(s.d) + " " + colour + "\n";
            if (s.kind == 'c') text += "circle " + number(s.a) + " " + number(s.b) + " " + number(s.c) + " " + colour + "\n";
            if (s.kind == 'p') {
                text += std::string("polygon ") + colour;
                // Polygons come at n = 2, 5, up to 23, so they have 5 to 26 corners; being random,
                // their edges may cross.
                for (int k = 0; k < 3 + n; ++k) {
                    s.corners.push_back({between(-0.5, w + 0.5), between(-0.5, h + 0.5)});
                    text += " " + number(s.corners.back().first) + " " + number(s.corners.back().second);
                }
                text += "\n";
            }
            shapes.push_back(s);
        }
        Picture picture;
        std::string error;
        ASSERT_TRUE(renderShapes(Bytes(text.begin(), text.end()), picture, error)) << error;
        const double scale = picture.width / w;
        ASSERT_NEAR(picture.height / scale, h, 0.01);
        int wrong = 0;
        for (int y = 0; y < picture.height; y += 3)
            for (int x = 0; x < picture.width; ++x) {
                unsigned sum[3] = {0, 0, 0};
                for (int sy = 0; sy < 3; ++sy)
                    for (int sx = 0; sx < 3; ++sx) {
                        // Nine samples a pixel, at a sixth, a half and five sixths of each side,
                        // turned into canvas units by the scale.
                        double u = (x + (sx + 0.5) / 3) / scale, v = (y + (sy + 0.5) / 3) / scale;
                        // Later shapes lie on top, so the search runs from the last and stops at
                        // the first hit. A sample nothing covers adds zero, which is black.
                        for (size_t s = shapes.size(); s-- > 0;)
                            if (covers(shapes[s], u, v)) {
                                for (int c = 0; c < 3; ++c) sum[c] += shapes[s].colour[c];
                                break;
                            }
                    }
                const uint8_t* got = &picture.rgb[(static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)) * 3];
                // Adding 4 rounds the ninth to the nearest: 255 in five samples of nine is (1275 +
                // 4) / 9 = 142.
                for (int c = 0; c < 3; ++c) wrong += got[c] != (sum[c] + 4) / 9;
            }
        EXPECT_EQ(wrong, 0) << "drawing " << drawing << "\n" << text;
    }
}

TEST(SlidesShapes, CornersAndFileSizeAreCapped) {
    auto refusal = [](const std::string& text) {
        Picture picture;
        std::string error;
        EXPECT_FALSE(renderShapes(Bytes(text.begin(), text.end()), picture, error));
        return error;
    };
    std::string corners;
    for (int k = 0; k < 2001; ++k) corners += " 0 0 1 1";
    EXPECT_EQ(refusal("canvas 3 2\npolygon #FF0000" + corners + "\n"), "line 2: more than 4000 corners in the drawing");
    std::string stars = "canvas 3 2\n";
    for (int k = 0; k < 250; ++k) stars += "star 1 1 1 #FFFFFF\n"; // ten corners each
    EXPECT_EQ(refusal(stars + "polygon #FF0000" + corners.substr(0, 1501 * 4) + "\n"), "line 252: more than 4000 corners in the drawing");
    // The filler alone is as long as the limit, so the canvas line puts the file over it.
    EXPECT_EQ(refusal("canvas 3 2\n" + std::string(MaxShapesFileBytes, '#')), "the drawing is larger than 256 KiB");
}

} // namespace
