#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "player/render/Bitmap.h"

namespace orv::render {

struct DecodedBitmap {
  std::optional<Bitmap> bitmap;
  std::string error;  // why there is no bitmap
};

// The largest image accepted, in pixels per side and in all; a header that
// claims more is refused before anything is allocated.
inline constexpr int kMaxBitmapSide = 8191;
inline constexpr int64_t kMaxBitmapPixels = 16777215;

// A JPEG, PNG or GIF (first frame) held in memory. A JPEG may begin with the
// extra end-and-start marker pair (FF D9 FF D8) some movies carry.
DecodedBitmap decodeImage(std::span<const uint8_t> data);

// A JPEG whose tables are stored apart from its image data.
DecodedBitmap decodeJpegWithTables(std::span<const uint8_t> tables, std::span<const uint8_t> data);

// Multiplies an alpha plane (one byte per pixel, row by row) into a decoded
// bitmap; false when the plane is too short.
bool applyAlphaPlane(Bitmap& bitmap, std::span<const uint8_t> alpha);

enum class LosslessFormat : uint8_t { ColorMapped8 = 3, Rgb15 = 4, Rgb32 = 5 };

// Lossless pixel data, already inflated. Rows are padded to four bytes.
// Colour-mapped data starts with colorTableSize entries of RGB (RGBA with
// alpha); 32-bit pixels are XRGB (ARGB with alpha). Colours that carry alpha
// come premultiplied.
DecodedBitmap decodeLossless(LosslessFormat format, int width, int height, int colorTableSize,
                             bool hasAlpha, std::span<const uint8_t> data);

}  // namespace orv::render
