// The kinds of picture the tool reads, each told by its file's first bytes
// before any decoder reads it. One list serves the tool's decoders, `new`
// (which picks pictures out of a folder by their names) and the maker page,
// whose browser decodes but whose module reads the files' first bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

enum class PictureKind { Unknown, Png, Jpeg, Gif, Webp, Tiff, Bmp, Pnm, Avif };

// The kind the first `count` bytes of a file say it is.
PictureKind pictureKindOf(const uint8_t* bytes, size_t count);
PictureKind pictureKindOf(const std::vector<uint8_t>& bytes);

// "PNG, JPEG, GIF, BMP, WebP, TIFF, PNM or AVIF", as messages list the kinds
// read; `andAlso` names one more thing last (".shapes files").
std::string pictureKindList(const std::string& andAlso = "");

// Whether a file's name ends as a picture of a kind read, or a ".shapes"
// drawing, goes (in any case).
bool hasPictureFileName(const std::string& fileName);
// Whether it ends as a ".shapes" drawing (in any case): a drawing is told by
// its name, every other kind by its bytes.
bool hasShapesFileName(const std::string& fileName);
// Whether it ends as a kind refused by name (HEIC, HEIF, SVG).
bool hasRefusedFileName(const std::string& fileName);

// Whether the file is an ISO media file (HEIF, AVIF) whose "ftyp" box names
// one of these brands, as its main brand or a compatible one.
bool hasIsoBrand(const uint8_t* bytes, size_t count, std::initializer_list<const char*> brands);

// Why a kind of file that phones and drawing programs save is not taken,
// said as such rather than as an unknown file (HEIF, as iPhones' HEIC, and
// SVG); "" for any other file.
std::string refusedKind(const std::vector<uint8_t>& bytes);
