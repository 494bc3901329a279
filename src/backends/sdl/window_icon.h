// The window's icon, made at build time from the icon's picture in assets/icons:
// windowIconSize by windowIconSize pixels of red, green, blue and alpha bytes,
// top row first.
#pragma once

extern const int windowIconSize;
extern const unsigned char windowIconPixels[];
