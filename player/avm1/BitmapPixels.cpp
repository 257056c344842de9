/*
 * Holds pixels premultiplied by alpha and converts colours on the way in and out. Writing through
 * set or fill scales by alpha, and get undoes that; opaque bitmaps force alpha to 255 instead. The
 * constructor and fill share one path, which clips the rectangle before touching memory.
 */
#include "player/avm1/BitmapPixels.h"

#include <algorithm>

namespace avm1 {

std::uint32_t premultiply(std::uint32_t argb) {
  const std::uint32_t a = argb >> 24;
  if (a == 255) return argb;
  // A fully transparent pixel is stored as 0, so its colour cannot be read back.
  if (a == 0) return 0;
  // Adding 127 rounds to nearest: 221 at alpha 170 is stored as 147.
  auto channel = [a](std::uint32_t c) { return (c * a + 127) / 255; };
  return (a << 24) | (channel((argb >> 16) & 0xFF) << 16) | (channel((argb >> 8) & 0xFF) << 8) |
         channel(argb & 0xFF);
}

std::uint32_t unpremultiply(std::uint32_t premultiplied) {
  const std::uint32_t a = premultiplied >> 24;
  // Besides being a shortcut, this keeps alpha 0 away from the division below.
  if (a == 255 || a == 0) return premultiplied;
  // Halves round down: a channel stored from 221 at alpha 170 reads as 220.
  auto channel = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + (a - 1) / 2) / a); };
  return (a << 24) | (channel((premultiplied >> 16) & 0xFF) << 16) |
         (channel((premultiplied >> 8) & 0xFF) << 8) | channel(premultiplied & 0xFF);
}

BitmapPixels::BitmapPixels(int width, int height, bool transparent, std::uint32_t fillArgb)
    : width_(width),
      height_(height),
      transparent_(transparent),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
  fill({0, 0, width, height}, fillArgb);
}

std::uint32_t BitmapPixels::get(int x, int y) const {
  if (!contains(x, y)) return 0;
  return unpremultiply(pixels_[index(x, y)]);
}

void BitmapPixels::set(int x, int y, std::uint32_t argb) {
  if (!contains(x, y)) return;
  pixels_[index(x, y)] = transparent_ ? premultiply(argb) : (argb | 0xFF000000u);
}

PixelRect BitmapPixels::clip(PixelRect r) const {
  // Wide arithmetic: scripts may pass edges near the int range.
  const long long x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
  const long long x1 = std::min<long long>(static_cast<long long>(r.x) + std::max(r.width, 0), width_);
  const long long y1 = std::min<long long>(static_cast<long long>(r.y) + std::max(r.height, 0), height_);
  // Starts past the far edge are pulled back to it and negative sizes become 0. For x = -5 and
  // width 10 the result is x 0, width 5.
  return {static_cast<int>(std::min<long long>(x0, width_)), static_cast<int>(std::min<long long>(y0, height_)),
          static_cast<int>(std::max(x1 - x0, 0LL)), static_cast<int>(std::max(y1 - y0, 0LL))};
}

void BitmapPixels::fill(PixelRect r, std::uint32_t argb) {
  r = clip(r);
  const std::uint32_t value = transparent_ ? premultiply(argb) : (argb | 0xFF000000u);
  for (int y = r.y; y < r.y + r.height; ++y)
    std::fill_n(pixels_.begin() + static_cast<std::ptrdiff_t>(index(r.x, y)), r.width, value);
}

}  // namespace avm1
