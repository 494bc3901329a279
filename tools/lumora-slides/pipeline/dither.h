// Mapping a picture to a palette, with error diffusion where it helps.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// on: error diffusion over the whole picture; off: every pixel takes its
// nearest entry; auto: diffusion only in the parts of the picture where it
// lowers the error as measured by ditherWins.
enum class Dither { Auto, On, Off };

// "auto", "on" or "off"; false for any other word.
bool ditherNamed(const std::string& word, Dither& dither);

// `shown`: the palette as it will be displayed, on the 0..255 scale;
// `indices` receives one palette index per pixel. `where`, when given, holds
// one byte per pixel: 0 maps the pixel to its nearest entry, neither taking
// nor passing on diffused error.
void ditherToPalette(const uint8_t* rgb, int width, int height, const std::vector<std::array<float, 3>>& shown,
                     std::vector<uint8_t>& indices, const uint8_t* where = nullptr);

// Each pixel to its nearest entry.
void mapToNearest(const uint8_t* rgb, size_t pixels, const std::vector<std::array<float, 3>>& shown,
                  std::vector<uint8_t>& indices);

// Per block of the picture (`blockWidth` by `blockHeight` pixels), whether
// the dithered mapping is closer to the picture than the plain one: the
// squared error of each pixel plus that of the error seen slightly blurred,
// which counts the banding of smooth gradients the eye sees from afar. One
// byte per pixel, 1 where its block is better dithered.
std::vector<uint8_t> ditherWins(const uint8_t* rgb, int width, int height,
                                const std::vector<std::array<float, 3>>& shown, const std::vector<uint8_t>& plain,
                                const std::vector<uint8_t>& dithered, int blockWidth, int blockHeight);
