/*
 * Converts pixels to sRGB by building a Little CMS transform from whatever describes their
 * colours. ICC profiles are opened from memory, while PNG values and coded primaries are first
 * made into an RGB profile; both then go through convert, which rewrites the picture in place.
 * CMYK takes its own path, because its samples arrive in a separate buffer and need a fallback
 * formula. Profiles and curves are handed along with their ownership, so each helper frees what it
 * was given, on its early returns too.
 */
#include "decoders/colour_profile.h"

#include <cmath>

#include <lcms2.h>

#include "picture/byte_order.h"

namespace {

// White, red, green and blue, x then y. applyCodedPrimaries also compares this array's address to
// tell whether it chose sRGB.
constexpr double SrgbPrimaries[8] = {0.3127, 0.3290, 0.64, 0.33, 0.30, 0.60, 0.15, 0.06};

// convert reads one channel a pixel under a grey profile, so a picture with any colour in it must
// not get that far.
bool allGrey(const Picture& picture) {
    for (size_t i = 0; i + 2 < picture.rgb.size(); i += 3)
        if (picture.rgb[i] != picture.rgb[i + 1] || picture.rgb[i] != picture.rgb[i + 2]) return false;
    return true;
}

// The colour space a profile's header names, as a number: a patched file
// may name one Little CMS has no value for, which must not become its enum.
uint32_t colourSpaceOf(const std::vector<uint8_t>& icc) {
    // The field fills bytes 16 to 19; a shorter block gives 0, which matches none of the spaces
    // asked for here.
    if (icc.size() < 20) return 0;
    return readBigEndian(&icc[16], 4);
}

bool isColourSpace(const std::vector<uint8_t>& icc, cmsColorSpaceSignature space) {
    return colourSpaceOf(icc) == static_cast<uint32_t>(space);
}

// Converts the picture's pixels in place from `source` (RGB, or grey for a
// grey picture) to sRGB; takes ownership of the profile.
void convert(cmsHPROFILE source, Picture& picture) {
    // Null stands for a profile that could not be opened or built; the pixels then stay as they
    // are.
    if (!source) return;
    // The row loop trusts width and height, so the buffer must hold exactly three bytes for each
    // pixel.
    if (picture.width < 1 || picture.rgb.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 3)
        return (void)cmsCloseProfile(source);
    cmsColorSpaceSignature space = cmsGetColorSpace(source);
    bool grey = space == cmsSigGrayData;
    if ((!grey && space != cmsSigRgbData) || (grey && !allGrey(picture))) return (void)cmsCloseProfile(source);
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHTRANSFORM transform = srgb ? cmsCreateTransform(source, grey ? TYPE_GRAY_8 : TYPE_RGB_8, srgb, TYPE_RGB_8,
                                                        INTENT_PERCEPTUAL, 0)
                                   : nullptr;
    // A transform keeps what it needs of its profiles, so both can be closed before it runs, and
    // also when it could not be made.
    cmsCloseProfile(source);
    if (srgb) cmsCloseProfile(srgb);
    if (!transform) return;
    size_t pixels = picture.rgb.size() / 3;
    // Row by row, so that a picture of any size stays within lcms's counts.
    size_t width = static_cast<size_t>(picture.width);
    // A grey transform reads one byte and writes three for each pixel. Run in place it would
    // overwrite samples not yet read, so each row's greys are copied out first.
    std::vector<uint8_t> greys(grey ? width : 0);
    for (size_t row = 0; row * width < pixels; ++row) {
        uint8_t* line = picture.rgb.data() + row * width * 3;
        if (grey) {
            for (size_t x = 0; x < width; ++x) greys[x] = line[3 * x];
            cmsDoTransform(transform, greys.data(), line, static_cast<cmsUInt32Number>(width));
        } else {
            cmsDoTransform(transform, line, line, static_cast<cmsUInt32Number>(width));
        }
    }
    cmsDeleteTransform(transform);
}

// An RGB profile from a white point and primaries (x, y of each) and one
// curve for all three channels; takes ownership of the curve.
cmsHPROFILE rgbProfile(const double xy[8], cmsToneCurve* curve) {
    if (!curve) return nullptr;
    cmsCIExyY white{xy[0], xy[1], 1.0};
    cmsCIExyYTRIPLE primaries{{xy[2], xy[3], 1.0}, {xy[4], xy[5], 1.0}, {xy[6], xy[7], 1.0}};
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    // The three channels share this one curve and the profile has its own copy, so it is freed
    // once, whether or not the profile was made.
    cmsFreeToneCurve(curve);
    return profile;
}

cmsToneCurve* srgbCurve() {
    // Little CMS's type 4 takes g, a, b, c, d: (a * x + b) to the power g from d upwards, c * x
    // below it.
    const double parameters[5] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
    return cmsBuildParametricToneCurve(nullptr, 4, parameters);
}

} // namespace

void applyIccProfile(const std::vector<uint8_t>& icc, Picture& picture) {
    if (icc.empty() || icc.size() > UINT32_MAX) return;
    // The space is checked in the raw header before Little CMS opens the profile, so a CMYK
    // profile, for example, changes nothing.
    if (!isColourSpace(icc, cmsSigRgbData) && !isColourSpace(icc, cmsSigGrayData)) return;
    convert(cmsOpenProfileFromMem(icc.data(), static_cast<cmsUInt32Number>(icc.size())), picture);
}

void applyPngColours(uint32_t gamma, const double* chromaticities, Picture& picture) {
    double fileGamma = gamma / 100000.0;
    // The tolerance lets rounded values through: a stored 45000 is 0.45, within 0.005 of 0.4545,
    // and counts as sRGB.
    bool srgbGamma = gamma == 0 || std::abs(fileGamma - 1 / 2.2) < 0.005;
    bool srgbPrimaries = true;
    // Without chromaticities the loop does not run, and the primaries count as sRGB's.
    for (int i = 0; chromaticities && i < 8; ++i) srgbPrimaries &= std::abs(chromaticities[i] - SrgbPrimaries[i]) < 0.01;
    if (srgbGamma && srgbPrimaries) return;
    // A gamma past these is no picture's; the file is taken as sRGB.
    if (gamma != 0 && (fileGamma < 0.05 || fileGamma > 20)) return;
    // The file stores the encoding exponent and the curve needs its inverse: 55556 gives 1 /
    // 0.55556, about 1.8. Whichever of the two values is absent is filled in from sRGB.
    convert(rgbProfile(chromaticities ? chromaticities : SrgbPrimaries,
                       gamma == 0 ? srgbCurve() : cmsBuildGamma(nullptr, 1 / fileGamma)),
            picture);
}

void applyCodedPrimaries(int primaries, int transfer, Picture& picture) {
    static const double P3[8] = {0.3127, 0.3290, 0.680, 0.320, 0.265, 0.690, 0.150, 0.060};
    static const double Dci[8] = {0.314, 0.351, 0.680, 0.320, 0.265, 0.690, 0.150, 0.060};
    static const double Bt2020[8] = {0.3127, 0.3290, 0.708, 0.292, 0.170, 0.797, 0.131, 0.046};
    // Any other code for the primaries falls back to sRGB's.
    const double* xy = primaries == 12 ? P3 : primaries == 11 ? Dci : primaries == 9 ? Bt2020 : SrgbPrimaries;
    bool srgbSpace = xy == SrgbPrimaries;
    cmsToneCurve* curve = nullptr;
    // 13 is the sRGB curve; 2 (unspecified) and 0 (reserved) are read as sRGB too, so with sRGB
    // primaries there is nothing to convert.
    if (transfer == 13 || transfer == 2 || transfer == 0) {
        if (srgbSpace) return;
        curve = srgbCurve();
    } else if (transfer == 1 || transfer == 6 || transfer == 14 || transfer == 15) {
        // BT.709's curve, undone in the same form as srgbCurve. It differs from sRGB's, so these
        // pixels are converted even when the primaries are sRGB's.
        const double parameters[5] = {1 / 0.45, 1 / 1.099, 0.099 / 1.099, 1 / 4.5, 0.081};
        curve = cmsBuildParametricToneCurve(nullptr, 4, parameters);
    } else if (transfer == 4 || transfer == 5 || transfer == 8) {
        curve = cmsBuildGamma(nullptr, transfer == 4 ? 2.2 : transfer == 5 ? 2.8 : 1.0);
    } else {
        // No curve has been built yet, so there is nothing to free.
        return;
    }
    convert(rgbProfile(xy, curve), picture);
}

// The caller sets the picture's width and height beforehand, and `cmyk` must hold four bytes for
// each of those pixels.
void cmykToRgb(const uint8_t* cmyk, bool inverted, const std::vector<uint8_t>& icc, Picture& picture) {
    size_t pixels = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height);
    picture.rgb.resize(pixels * 3);
    if (pixels == 0) return;
    cmsHPROFILE source = icc.empty() || icc.size() > UINT32_MAX || !isColourSpace(icc, cmsSigCmykData)
                             ? nullptr
                             : cmsOpenProfileFromMem(icc.data(), static_cast<cmsUInt32Number>(icc.size()));
    if (source) {
        cmsHPROFILE srgb = cmsCreate_sRGBProfile();
        cmsHTRANSFORM transform = srgb ? cmsCreateTransform(source, inverted ? TYPE_CMYK_8_REV : TYPE_CMYK_8, srgb,
                                                            TYPE_RGB_8, INTENT_PERCEPTUAL, 0)
                                       : nullptr;
        if (srgb) cmsCloseProfile(srgb);
        cmsCloseProfile(source);
        // If no transform could be made, control falls through to the plain formula, so the
        // picture still gets its colours.
        if (transform) {
            size_t width = static_cast<size_t>(picture.width);
            for (size_t row = 0; row * width < pixels; ++row)
                cmsDoTransform(transform, cmyk + row * width * 4, picture.rgb.data() + row * width * 3,
                               static_cast<cmsUInt32Number>(width));
            cmsDeleteTransform(transform);
            return;
        }
    }
    for (size_t i = 0; i < pixels; ++i) {
        const uint8_t* p = cmyk + 4 * i;
        unsigned white = inverted ? p[3] : 255u - p[3]; // what the black ink leaves
        for (size_t c = 0; c < 3; ++c) {
            unsigned paper = inverted ? p[c] : 255u - p[c];
            // Adding 127 rounds to the nearest value: paper 200 and white 127 give 25400 / 255 =
            // 99.6, stored as 100 where plain division would give 99.
            picture.rgb[3 * i + c] = static_cast<uint8_t>((paper * white + 127) / 255);
        }
    }
}
