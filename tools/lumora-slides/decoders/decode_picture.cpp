/*
 * Chooses the decoder from the file's leading bytes, except for shapes, where the caller's flag
 * decides and the bytes are not examined for a kind. The chosen loader's result and error text are
 * passed back unchanged.
 */
#include "decoders/decode_picture.h"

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
    // Clears what an earlier call left, so a refused file does not return the old picture.
    picture = Picture{};
    if (shapes) return renderShapes(bytes, picture, error, limits);
    switch (pictureKindOf(bytes)) {
    case PictureKind::Png: return loadPng(bytes, picture, error, limits, goal);
    case PictureKind::Jpeg: return loadJpeg(bytes, picture, error, limits, goal);
    case PictureKind::Gif: return loadGif(bytes, picture, error, limits, goal);
    case PictureKind::Webp: return loadWebp(bytes, picture, error, limits, goal);
    case PictureKind::Tiff: return loadTiff(bytes, picture, error, limits, goal);
    case PictureKind::Bmp: return loadBmp(bytes, picture, error, limits, goal);
    // PNM, AVIF and shapes are not given the goal, so their pictures are not reduced to it here.
    case PictureKind::Pnm: return loadPnm(bytes, picture, error, limits);
    case PictureKind::Avif: return loadAvif(bytes, picture, error, limits);
    case PictureKind::Unknown: break;
    }
    // A kind refused for a reason of its own keeps that reason; otherwise the message lists the
    // known formats.
    error = refusedKind(bytes);
    if (error.empty()) error = "not a picture in a known format (" + pictureKindList() + ")";
    return false;
}
