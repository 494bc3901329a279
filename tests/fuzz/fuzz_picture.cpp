// Pictures as lumora-slides make reads them, from any bytes: every decoder it
// uses (told apart by the bytes, as make does) or the .shapes drawing parser,
// then the fit to the slide window. The first byte chooses a drawing or a
// picture file, the fit mode, whether it is read reduced for the fit, as
// make reads it, and with a slide's own turn and crop; the rest is the file. Whatever the bytes, a
// picture is refused with a reason or fitted into exactly 160 by 100 pixels.
#include <cstdlib>
#include <vector>

#include "pipeline/fit.h"
#include "pipeline/picture_part.h"
#include "decoders/decode_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return -1;
    bool shapes = data[0] & 4;
    FitMode mode = (data[0] & 3) == 1 ? FitMode::Crop : (data[0] & 3) == 2 ? FitMode::Stretch : FitMode::Pad;
    std::vector<uint8_t> bytes(data + 1, data + size);
    // Smaller than make's limits, so that a header claiming a huge picture
    // costs the fuzzer little; the checks are the same.
    const PictureLimits limits{2048, 1 << 20};
    Picture picture;
    std::string error;
    PicturePart part;
    if (data[0] & 16) {
        part.turn = 90 * (data[0] >> 5 & 3);
        cropNamed("3 2 400 300", part);
    }
    ShrinkGoal goal = data[0] & 8 ? readingGoal(mode, part) : ShrinkGoal{};
    if (!decodePicture(bytes, shapes, picture, error, limits, goal)) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (picture.width < 1 || picture.height < 1 || picture.width > limits.side || picture.height > limits.side ||
        picture.rgb.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 3)
        std::abort();
    if (picture.cropTaken || partProblem(picture.width, picture.height, part).empty()) takePart(picture, part);
    if (picture.rgb.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 3)
        std::abort();
    std::vector<uint8_t> rgb;
    fitPicture(picture, mode, rgb);
    if (rgb.size() != 160 * 100 * 3) std::abort();
    return 0;
}
