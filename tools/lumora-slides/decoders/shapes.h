// ".shapes" drawings: simple pictures such as flags written as text and
// drawn here, so that they can be reviewed and changed like code.
//   canvas W H                       the picture's size in any unit; first
//   rect X Y W H #RRGGBB             X, Y its top left corner
//   circle CX CY R #RRGGBB
//   star CX CY R #RRGGBB [DEGREES]   five points on radius R, one straight up
//                                    unless turned clockwise by DEGREES
//   polygon #RRGGBB X Y X Y X Y ...  three or more corners
// Later shapes cover earlier ones; the canvas starts black. Blank lines and
// lines starting with '#' are skipped. At most 256 shapes with 4000 corners
// in all, in a file of at most 256 KiB, so that drawing one stays quick.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "picture/picture.h"

constexpr size_t MaxShapesFileBytes = 256 * 1024;
constexpr size_t MaxShapes = 256;
constexpr size_t MaxCorners = 4000;

// Draws the picture at 640 by 400 pixels or more (4096 at most on a side),
// smoothing the edges.
bool renderShapes(const std::vector<uint8_t>& text, Picture& picture, std::string& error,
                  const PictureLimits& limits = {});
