#include "decoders/jpeg_picture.h"

#include <array>
#include <cstring>

#include <turbojpeg.h>

#include "decoders/colour_profile.h"
#include "decoders/exif.h"
#include "picture/jpeg_markers.h"
#include "picture/shrink.h"

namespace {

constexpr char SaveAs[] = "; save it as an RGB JPEG or PNG";

// What the markers before the picture data say.
struct Markers {
    std::vector<uint8_t> exif, icc;
    bool adobe = false; // Adobe's marker: CMYK is stored inverted
    int frame = -1;     // the SOF marker's kind, 0xC0 to 0xCF
    int precision = 8, components = 0;
    std::string sampling; // each component's sampling factors, as "2x2 1x1 1x1"
};

Markers readMarkers(const std::vector<uint8_t>& bytes) {
    Markers found;
    // ICC profiles may be split over many APP2 markers, numbered from 1.
    std::array<std::vector<uint8_t>, 256> iccParts;
    size_t iccCount = 0;
    size_t at = 2;
    JpegSegment segment;
    while (nextJpegSegment(bytes.data(), bytes.size(), at, segment) && segment.whole) {
        uint8_t marker = segment.marker;
        const uint8_t* data = segment.data;
        size_t size = segment.size;
        if (marker == 0xE1 && found.exif.empty() && size >= 6 && std::memcmp(data, "Exif\0\0", 6) == 0) {
            found.exif.assign(data, data + size);
        } else if (marker == 0xE2 && size >= 14 && std::memcmp(data, "ICC_PROFILE\0", 12) == 0) {
            uint8_t number = data[12], count = data[13];
            if (number >= 1 && number <= count && (iccCount == 0 || iccCount == count) && iccParts[number].empty()) {
                iccCount = count;
                iccParts[number].assign(data + 14, data + size);
            }
        } else if (marker == 0xEE && size >= 5 && std::memcmp(data, "Adobe", 5) == 0) {
            found.adobe = true;
        } else if (isJpegFrame(marker) && found.frame < 0 && size >= 6) {
            found.frame = marker;
            found.precision = data[0];
            found.components = data[5];
            for (size_t c = 0; c < static_cast<size_t>(found.components) && 8 + 3 * c < size; ++c) {
                if (c) found.sampling += ' ';
                found.sampling += std::to_string(data[7 + 3 * c] >> 4);
                found.sampling += 'x';
                found.sampling += std::to_string(data[7 + 3 * c] & 15);
            }
        }
    }
    bool whole = iccCount > 0;
    for (size_t i = 1; i <= iccCount; ++i) whole &= !iccParts[i].empty();
    for (size_t i = 1; whole && i <= iccCount; ++i) found.icc.insert(found.icc.end(), iccParts[i].begin(), iccParts[i].end());
    return found;
}

// Why a kind of JPEG that libjpeg-turbo cannot decode is refused; "" for
// the kinds it can.
std::string kindProblem(const Markers& markers) {
    int frame = markers.frame;
    if (frame == 0xC3 || frame == 0xC7 || frame == 0xCB || frame == 0xCF)
        return std::string("lossless JPEG pictures are not supported") + SaveAs;
    if (frame == 0xC5 || frame == 0xC6 || frame == 0xCD || frame == 0xCE)
        return std::string("hierarchical JPEG pictures are not supported") + SaveAs;
    if (frame >= 0 && markers.precision != 8)
        return "JPEG pictures of " + std::to_string(markers.precision) + " bits a sample are not supported" + SaveAs;
    if (frame >= 0 && markers.components != 1 && markers.components != 3 && markers.components != 4)
        return "JPEG pictures of " + std::to_string(markers.components) + " colour components are not supported" + SaveAs;
    return "";
}

// How many scans the picture has: their markers, which coded data never
// holds (a 0xFF byte there is followed by a zero).
int64_t scanCount(const std::vector<uint8_t>& bytes) {
    int64_t scans = 0;
    for (size_t i = 0; i + 1 < bytes.size(); ++i) scans += bytes[i] == 0xFF && bytes[i + 1] == 0xDA;
    return scans;
}

} // namespace

void jpegDecodedSize(int width, int height, int orientation, const ShrinkGoal& goal, int& decodedWidth,
                     int& decodedHeight) {
    decodedWidth = width, decodedHeight = height;
    if (goal.partWidth > 0) return; // the DCT cannot cut a slide's crop out: read whole
    int count = 0;
    const tjscalingfactor* factors = tjGetScalingFactors(&count);
    for (int i = 0; factors && i < count; ++i) {
        const tjscalingfactor& f = factors[i];
        if (f.num > f.denom) continue; // never enlarged
        int w = TJSCALED(width, f), h = TJSCALED(height, f);
        if (meetsShrinkGoal(w, h, orientation, goal) && int64_t{w} * h < int64_t{decodedWidth} * decodedHeight)
            decodedWidth = w, decodedHeight = h;
    }
}

bool loadJpeg(const std::vector<uint8_t>& bytes, Picture& picture, std::string& error, const PictureLimits& limits,
              const ShrinkGoal& goal) {
    Markers markers = readMarkers(bytes);
    error = kindProblem(markers);
    if (!error.empty()) return false;
    tjhandle jpeg = tjInitDecompress();
    if (!jpeg) return error = "out of memory", false;
    int width = 0, height = 0, subsampling = 0, colourSpace = 0;
    auto reason = [&] {
        std::string text = tjGetErrorStr2(jpeg);
        for (char& c : text) c = c >= 32 && c <= 126 ? c : '?';
        return text;
    };
    if (bytes.size() > 0xFFFFFFFFu ||
        tjDecompressHeader3(jpeg, bytes.data(), static_cast<unsigned long>(bytes.size()), &width, &height, &subsampling,
                            &colourSpace) != 0 ||
        width < 1 || height < 1) {
        // libjpeg-turbo's whole-picture decoding takes only the usual ways
        // of sampling colour; others come from odd writers, seldom cameras.
        error = reason().find("subsampling") != std::string::npos && !markers.sampling.empty()
                    ? "JPEG pictures whose colours are sampled as " + markers.sampling + " are not supported" + SaveAs
                    : "not a readable JPEG picture (" + reason() + ")";
    } else {
        error = pictureSizeProblem(width, height, limits);
    }
    // Each scan of a progressive picture goes over all of it again: a file of
    // thousands of scans would keep the decoder busy for minutes.
    if (error.empty() && scanCount(bytes) > 64 * (1 + static_cast<int64_t>(bytes.size()) / (int64_t{width} * height)))
        error = TakesTooLong;
    bool cmyk = colourSpace == TJCS_CMYK || colourSpace == TJCS_YCCK;
    int orientation = exifOrientation(markers.exif.data(), markers.exif.size());
    std::vector<uint8_t> samples;
    int storedWidth = width, storedHeight = height;
    if (error.empty()) {
        // The DCT gives a smaller picture almost for free: far fewer pixels
        // to hold and to resample.
        jpegDecodedSize(width, height, orientation, goal, width, height);
        samples.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * (cmyk ? 4 : 3));
        // A warning (extra bytes, say) still gives a picture, but not the end
        // of the data coming early: the rest of the picture would be grey.
        if (tjDecompress2(jpeg, bytes.data(), static_cast<unsigned long>(bytes.size()), samples.data(), width, 0,
                          height, cmyk ? TJPF_CMYK : TJPF_RGB, 0) != 0) {
            if (tjGetErrorCode(jpeg) != TJERR_WARNING) error = "the picture is damaged (" + reason() + ")";
            else if (reason().find("Premature end") != std::string::npos) error = EndsEarly;
        }
    }
    tjDestroy(jpeg);
    if (!error.empty()) return picture = Picture{}, false;
    if (width != storedWidth || height != storedHeight) picture.fullWidth = storedWidth, picture.fullHeight = storedHeight;
    picture.width = width;
    picture.height = height;
    if (cmyk) {
        cmykToRgb(samples.data(), markers.adobe, markers.icc, picture);
    } else {
        picture.rgb = std::move(samples);
        applyIccProfile(markers.icc, picture);
    }
    turnUpright(picture, orientation);
    return true;
}
