// Fitting a picture to the 160 by 100 pixels of a slide.
#pragma once

#include <cstdint>
#include <vector>

#include "picture.h"

enum class FitMode { Pad, Crop, Stretch };

// pad: all of the picture, black bars where the shapes differ; crop: the
// middle of the picture fills the slide; stretch: all of it, out of shape.
// A picture of exactly 160 by 100 pixels is kept as it is. `rgb` receives
// 160 * 100 pixels.
void fitPicture(const Picture& picture, FitMode mode, std::vector<uint8_t>& rgb);
