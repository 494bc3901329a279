// Colours as pictures say they mean them, converted to the sRGB that slides
// and screens show, with Little CMS at the perceptual intent. A picture that
// says nothing of its colours is sRGB already; one whose description cannot
// be used (damaged, or for another kind of picture) is taken as sRGB too,
// since its colours are still far better shown than refused.
#pragma once

#include <cstdint>
#include <vector>

#include "picture/picture.h"

// An embedded ICC profile (RGB or grey); none when `icc` is empty.
void applyIccProfile(const std::vector<uint8_t>& icc, Picture& picture);

// PNG's gAMA (the file's gamma times 100000, 0 when absent) and cHRM (white,
// red, green and blue x and y; null when absent). A gamma of 1/2.2 with
// sRGB's primaries is how many programs label sRGB, and is taken as it is.
void applyPngColours(uint32_t gamma, const double* chromaticities, Picture& picture);

// The colour primaries and transfer characteristics coded as in H.273, as
// AVIF gives them: BT.709 (sRGB), Display P3, DCI-P3 and BT.2020 primaries
// with the sRGB, BT.709, gamma and linear curves are converted; other
// curves (PQ, HLG: HDR pictures) are taken as sRGB.
void applyCodedPrimaries(int primaries, int transfer, Picture& picture);

// CMYK samples (`inverted`: as Adobe's programs store them, 0 is full ink),
// four a pixel, into the picture's RGB: through the profile when it is a
// CMYK one, else by the plain formula.
void cmykToRgb(const uint8_t* cmyk, bool inverted, const std::vector<uint8_t>& icc, Picture& picture);
