// Fitting a picture to the slide window. The window is 160 by 100 pixels,
// but on the 4:3 screen each of its pixels is 1.2 times as tall as it is
// wide, so the window is seen as a 4:3 picture: a picture keeps its shape on
// screen when it is fitted to 160 by 120 square units and then squeezed to
// 100 rows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "picture/picture.h"

// Raw: the picture is already slide pixels, 160 by 100, and goes in unchanged.
enum class FitMode { Pad, Crop, Stretch, Raw };
// Every fit, in the order the maker page offers them.
constexpr FitMode FitModes[] = {FitMode::Pad, FitMode::Crop, FitMode::Stretch, FitMode::Raw};

// How much taller than wide a slide pixel is seen on screen.
constexpr double SlidePixelAspect = 1.2;

// pad: all of the picture at its true shape on screen, black bars where the
// shapes differ; crop: the middle of the picture fills the window at its
// true shape; stretch: all of it fills the window, out of shape. A picture
// taken as slide pixels goes in unchanged. `rgb` receives 160 * 100 pixels.
void fitPicture(const Picture& picture, FitMode mode, std::vector<uint8_t>& rgb);

// How many of the window's square units (160 by 120) a pixel of a picture
// of `width` by `height` spans when the picture fills the window across
// (`across`) and when it fills it down (`down`): pad takes the lesser,
// crop the greater.
void windowScales(int width, int height, double& across, double& down);

// Whether the picture is taken as slide pixels: asked for with raw, or a
// picture of 160 by 100 that says its pixels have the slide's shape. Any
// other picture of that size has square pixels, like every photograph, and
// is fitted.
bool takenAsSlidePixels(const Picture& picture, FitMode mode);

// The least size the resampler needs the picture at for the mode: twice the
// slide's pixels in each direction of the part it keeps. Raw: every pixel.
ShrinkGoal shrinkGoal(FitMode mode);

// "" when the mode can take the picture; why not when raw meets a picture
// that is not 160 by 100.
std::string fitModeProblem(const Picture& picture, FitMode mode);

// "pad", "crop" or "stretch" (and "raw" where `rawToo`, as for one slide of
// a manifest); false for any other word.
bool fitModeNamed(const std::string& word, FitMode& mode, bool rawToo = false);
// The fit's word in a manifest: "pad", "crop", "stretch" or "raw".
const char* fitModeName(FitMode mode);
