/*
 * Decodes one image in stages: parse the container, check its declared size, decode the frame,
 * convert it to 8-bit RGBA, then fill the picture and correct its colours and its direction. The
 * error string links the stages: while it is empty the next one runs, and once the decoder exists
 * every path reaches its release at the end.
 */
#include "decoders/avif_picture.h"

#include <algorithm>
#include <cstring>

#include <avif/avif.h>

#include "decoders/colour_profile.h"
#include "picture/picture_kinds.h"

bool loadAvif(const std::vector<uint8_t>& bytes, Picture& picture, std::string& error, const PictureLimits& limits) {
    avifDecoder* decoder = avifDecoderCreate();
    if (!decoder) return error = "out of memory", false;
    decoder->maxThreads = 1;
    decoder->imageCountLimit = 1;
    // libavif's limit has 32 bits, so a larger pixel limit is clamped to fit instead of being cut
    // by the cast.
    decoder->imageSizeLimit = static_cast<uint32_t>(std::min<int64_t>(limits.pixels, UINT32_MAX));
    decoder->strictFlags = AVIF_STRICT_DISABLED; // phones' files do not all follow every rule
    decoder->ignoreXMP = AVIF_TRUE;
    avifResult result = avifDecoderSetIOMemory(decoder, bytes.data(), bytes.size());
    if (result == AVIF_RESULT_OK) result = avifDecoderParse(decoder);
    if (result != AVIF_RESULT_OK) {
        error = std::string("not a readable AVIF picture (") + avifResultToString(result) + ")";
    } else {
        // Parsing already gives the size, so a picture past the limits is refused before its frame
        // is decoded.
        error = pictureSizeProblem(decoder->image->width, decoder->image->height, limits);
        if (error.empty() && (result = avifDecoderNextImage(decoder)) != AVIF_RESULT_OK)
            error = std::string("the AVIF picture is damaged (") + avifResultToString(result) + ")";
    }
    if (error.empty()) {
        const avifImage* image = decoder->image;
        avifRGBImage rgba;
        avifRGBImageSetDefaults(&rgba, image);
        rgba.format = AVIF_RGB_FORMAT_RGBA;
        rgba.depth = 8;
        avifRGBImageAllocatePixels(&rgba);
        result = avifImageYUVToRGB(image, &rgba);
        // layOnBlack is told no row length, so rows must be packed at four bytes a pixel: 100
        // pixels need rowBytes of exactly 400.
        if (result != AVIF_RESULT_OK || rgba.rowBytes != image->width * 4) {
            error = std::string("the AVIF picture is damaged (") + avifResultToString(result) + ")";
        } else {
            picture.width = static_cast<int>(image->width);
            picture.height = static_cast<int>(image->height);
            // This must come before the colour step, which converts the picture's own pixels in
            // place.
            layOnBlack(rgba.pixels, 4, picture);
            if (image->icc.size > 0)
                applyIccProfile(std::vector<uint8_t>(image->icc.data, image->icc.data + image->icc.size), picture);
            else
                applyCodedPrimaries(image->colorPrimaries, image->transferCharacteristics, picture);
            // Turned first, then mirrored, as the boxes are meant.
            // irot counts quarter turns anticlockwise.
            if (image->transformFlags & AVIF_TRANSFORM_IROT)
                turnUpright(picture, clockwiseOrientation((4 - (image->irot.angle & 3)) % 4 * 90));
            // In EXIF's numbering 4 flips top to bottom and 2 left to right.
            if (image->transformFlags & AVIF_TRANSFORM_IMIR) turnUpright(picture, image->imir.mode == 0 ? 4 : 2);
        }
        avifRGBImageFreePixels(&rgba);
    }
    avifDecoderDestroy(decoder);
    // A failure at any stage leaves an empty picture, not a partly filled one.
    if (!error.empty()) picture = Picture{};
    return error.empty();
}
