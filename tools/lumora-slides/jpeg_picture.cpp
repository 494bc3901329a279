/*
 * Turns a JPEG file in memory into packed RGB rows with one TurboJPEG handle, made and destroyed
 * within the call. The header is read first, so the size is held against the limits before memory
 * is taken for the pixels; an error text set at one step skips the next.
 */
#include "jpeg_picture.h"

#include <turbojpeg.h>

bool isJpeg(const std::vector<uint8_t>& bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

bool loadJpeg(const std::vector<uint8_t>& bytes, Picture& picture, std::string& error, const PictureLimits& limits) {
    tjhandle jpeg = tjInitDecompress();
    if (!jpeg) return error = "out of memory", false;
    int width = 0, height = 0, subsampling = 0, colourSpace = 0;
    // The text belongs to the handle, so this has to be called before tjDestroy. Bytes outside
    // printable ASCII become question marks.
    auto reason = [&] {
        std::string text = tjGetErrorStr2(jpeg);
        for (char& c : text) c = c >= 32 && c <= 126 ? c : '?';
        return text;
    };
    if (bytes.size() > 0xFFFFFFFFu ||
        tjDecompressHeader3(jpeg, bytes.data(), static_cast<unsigned long>(bytes.size()), &width, &height, &subsampling,
                            &colourSpace) != 0 ||
        width < 1 || height < 1) {
        error = "not a readable JPEG picture (" + reason() + ")";
    } else {
        error = pictureSizeProblem(width, height, limits);
    }
    if (error.empty()) {
        // Three bytes a pixel with no padding between rows, which the pitch of 0 below asks for:
        // 640 by 480 takes 921,600 bytes.
        picture.rgb.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
        // A warning (extra bytes, a picture cut short) still gives a picture.
        if (tjDecompress2(jpeg, bytes.data(), static_cast<unsigned long>(bytes.size()), picture.rgb.data(), width, 0,
                          height, TJPF_RGB, 0) != 0 &&
            tjGetErrorCode(jpeg) != TJERR_WARNING)
            error = "the picture is damaged (" + reason() + ")";
    }
    tjDestroy(jpeg);
    if (!error.empty()) return picture = Picture{}, false;
    picture.width = width;
    picture.height = height;
    return true;
}
