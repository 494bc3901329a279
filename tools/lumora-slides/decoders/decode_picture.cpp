#include "decoders/decode_picture.h"

#include <cstring>

#include "decoders/avif_picture.h"
#include "decoders/bmp_picture.h"
#include "decoders/gif_picture.h"
#include "decoders/jpeg_picture.h"
#include "decoders/png_picture.h"
#include "decoders/pnm_picture.h"
#include "decoders/shapes.h"
#include "decoders/tiff_picture.h"
#include "decoders/webp_picture.h"
#include "picture/picture_kinds.h"

bool decodePicture(const std::vector<uint8_t>& bytes, bool shapes, Picture& picture, std::string& error,
                   const PictureLimits& limits, const ShrinkGoal& goal) {
    picture = Picture{};
    if (shapes) return renderShapes(bytes, picture, error, limits);
    switch (pictureKindOf(bytes)) {
    case PictureKind::Png: return loadPng(bytes, picture, error, limits, goal);
    case PictureKind::Jpeg: return loadJpeg(bytes, picture, error, limits, goal);
    case PictureKind::Gif: return loadGif(bytes, picture, error, limits, goal);
    case PictureKind::Webp: return loadWebp(bytes, picture, error, limits, goal);
    case PictureKind::Tiff: return loadTiff(bytes, picture, error, limits, goal);
    case PictureKind::Bmp: return loadBmp(bytes, picture, error, limits, goal);
    case PictureKind::Pnm: return loadPnm(bytes, picture, error, limits);
    case PictureKind::Avif: return loadAvif(bytes, picture, error, limits);
    case PictureKind::Unknown: break;
    }
    error = refusedKind(bytes);
    if (error.empty()) error = "not a picture in a known format (" + pictureKindList() + ")";
    return false;
}

bool decodesReduced(const uint8_t* start, size_t count, const ShrinkGoal& goal) {
    if (goal.across <= 0) return false;
    switch (pictureKindOf(start, count)) {
    case PictureKind::Jpeg: return goal.partWidth <= 0; // the DCT cannot cut a crop out
    case PictureKind::Png: return true; // interlaced passes too, added to the reduced picture as they come
    case PictureKind::Webp: // the first chunk: lossless, held whole by libwebp
        return count > 16 && std::memcmp(start + 12, "VP8L", 4) != 0;
    case PictureKind::Gif: return true; // an interlaced frame holds a byte a pixel, no more
    case PictureKind::Tiff: return true; // a strip or a row of tiles at a time
    case PictureKind::Bmp: return bmpReadByRows(start, count);
    default: return false;
    }
}
