// A picture as the decoders give it and the slide pipeline takes it: as a
// photograph is meant to be seen, upright, in sRGB colours, transparent parts
// laid on black; with the helpers every decoder shares.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb; // width * height pixels of red, green, blue
    // A PNG of exactly a slide's 160 by 100 pixels that says its pixels have
    // the slide's shape (6 across as wide as 5 down), as export writes them.
    bool slidePixelShape = false;
    // Its size in its file, upright, when it was reduced as it was read; 0
    // by 0 when it was not.
    int fullWidth = 0, fullHeight = 0;
    // Only the rectangle of its goal's part was kept as it was read.
    bool cropTaken = false;
};

// The picture's size in its file, upright: what its maker sees of it.
void fullSize(const Picture& picture, int& width, int& height);

// Pictures larger than this are refused before they are decoded.
struct PictureLimits {
    int64_t side = 16384;
    int64_t pixels = 64 * 1024 * 1024;
};
constexpr int64_t MaxPictureFileBytes = 256 * 1024 * 1024;

// The least a picture is needed at, so that a decoder able to shrink it
// while reading holds no more pixels than that: upright, at least `across`
// by `down` pixels when `cover`, else at least the size that fits inside
// across by down at the picture's own shape. 0 by 0: every pixel.
// A slide's own part of the picture may come with it: the upright picture
// turned `turn` degrees clockwise, then cut to the rectangle of that from
// partX, partY, partWidth by partHeight (none when partWidth is 0). The goal
// is then for the part; a decoder able to cut the rectangle out as it
// reads keeps only it (Picture::cropTaken), and the turn is left to do.
struct ShrinkGoal {
    int across = 0, down = 0;
    bool cover = false;
    int turn = 0;
    int partX = 0, partY = 0, partWidth = 0, partHeight = 0;
};

// The work a picture's decoding may take, in its decoder's own units (bytes
// of coded data, chunks started): a multiple of what a sound picture of its
// size needs, so that a file made to keep a decoder busy for minutes is
// refused within a second or two.
struct DecodeBudget {
    int64_t left;
    bool spend(int64_t units) { return (left -= units) >= 0; }
};
extern const char* const TakesTooLong; // "the picture takes too long to decode (a damaged or hostile file?)"
extern const char* const EndsEarly;    // "the picture file ends early (cut short?)"

// "" when a picture of this size may be decoded, else why not.
std::string pictureSizeProblem(int64_t width, int64_t height, const PictureLimits& limits = {});

// Fills the picture's colours from `channels` bytes a pixel (grey, grey and
// alpha, RGB or RGBA), transparent parts laid on black.
void layOnBlack(const uint8_t* pixels, int channels, Picture& picture);

// Turns the picture as an EXIF or TIFF Orientation (1 to 8) says the camera
// stored it, so that it stands upright; any other value leaves it as it is.
void turnUpright(Picture& picture, int orientation);

// Where the stored pixel (x, y) of a picture of `width` by `height` stands
// once the picture is upright.
void uprightPoint(int orientation, int64_t width, int64_t height, int64_t& x, int64_t& y);

// Whether a picture stored in this Orientation lies on its side: upright,
// its width and height swap.
bool swapsSides(int orientation);

// The Orientation that turns a picture `degrees` clockwise (90, 180 or 270),
// so that one turning serves the camera's Orientation and a slide's turn;
// 1, which leaves it as it is, for any other value.
int clockwiseOrientation(int degrees);

// Whether a picture of this size whose pixels are `across` by `down` per
// unit (a PNG's pHYs, as export writes it) says they have the slide's shape:
// exactly 160 by 100, 6 across as wide as 5 down.
bool hasSlidePixelShape(int64_t width, int64_t height, uint32_t across, uint32_t down);
