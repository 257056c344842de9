#pragma once

#include <algorithm>
#include <cstdint>

namespace orv::render {

// A colour with straight (not premultiplied) alpha, as movies store them.
struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  friend bool operator==(Rgba, Rgba) = default;
};

// Pixels are 32-bit premultiplied BGRA: byte order B, G, R, A in memory, which
// on little-endian machines is the value 0xAARRGGBB.
using Pixel = uint32_t;

inline constexpr Pixel packPixel(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}
inline constexpr uint32_t pixelA(Pixel p) { return p >> 24; }
inline constexpr uint32_t pixelR(Pixel p) { return (p >> 16) & 0xFF; }
inline constexpr uint32_t pixelG(Pixel p) { return (p >> 8) & 0xFF; }
inline constexpr uint32_t pixelB(Pixel p) { return p & 0xFF; }

inline constexpr uint32_t mulDiv255(uint32_t x, uint32_t y) {
  const uint32_t t = x * y + 128;
  return (t + (t >> 8)) >> 8;
}

inline Pixel premultiply(Rgba c) {
  return packPixel(mulDiv255(c.r, c.a), mulDiv255(c.g, c.a), mulDiv255(c.b, c.a), c.a);
}

inline Rgba unpremultiply(Pixel p) {
  const uint32_t a = pixelA(p);
  if (a == 0) return {0, 0, 0, 0};
  auto channel = [a](uint32_t c) {
    return static_cast<uint8_t>(std::min<uint32_t>(255, (c * 255 + a / 2) / a));
  };
  return {channel(pixelR(p)), channel(pixelG(p)), channel(pixelB(p)), static_cast<uint8_t>(a)};
}

// Scales all four channels of p by s in 0..256, two channels per multiply.
inline Pixel scalePixel(Pixel p, uint32_t s) {
  const uint32_t rb = (((p & 0x00FF00FFu) * s) >> 8) & 0x00FF00FFu;
  const uint32_t ag = (((p >> 8) & 0x00FF00FFu) * s) & 0xFF00FF00u;
  return rb | ag;
}

// Source-over in premultiplied space, the source already weighted by coverage.
inline Pixel blendOver(Pixel dst, Pixel src) {
  const uint32_t inverse = 255 - pixelA(src);
  // Rounded to nearest: truncating darkens what shows through a translucent
  // fill by one step (white under a third-opaque red came out 84, not 85).
  const uint32_t s = inverse + (inverse >> 7);
  const uint32_t rb = (((dst & 0x00FF00FFu) * s + 0x00800080u) >> 8) & 0x00FF00FFu;
  const uint32_t ag = (((dst >> 8) & 0x00FF00FFu) * s + 0x00800080u) & 0xFF00FF00u;
  return src + (rb | ag);
}

// Per-channel multiply and add (alpha included) on straight colours; the
// multipliers are fractions (1 keeps a channel), the addends 0..255 units.
struct ColorTransform {
  float multiply[4] = {1, 1, 1, 1};  // r, g, b, a
  float add[4] = {0, 0, 0, 0};

  bool isIdentity() const {
    for (int i = 0; i < 4; ++i)
      if (multiply[i] != 1 || add[i] != 0) return false;
    return true;
  }

  Rgba apply(Rgba c) const {
    auto channel = [this](int i, uint8_t v) {
      const float out = static_cast<float>(v) * multiply[i] + add[i];
      return static_cast<uint8_t>(std::clamp(out + 0.5f, 0.0f, 255.0f));
    };
    return {channel(0, c.r), channel(1, c.g), channel(2, c.b), channel(3, c.a)};
  }

  Pixel applyPremultiplied(Pixel p) const { return premultiply(apply(unpremultiply(p))); }

  // The transform that applies `inner` first, then `outer`.
  static ColorTransform concat(const ColorTransform& outer, const ColorTransform& inner) {
    ColorTransform result;
    for (int i = 0; i < 4; ++i) {
      result.multiply[i] = outer.multiply[i] * inner.multiply[i];
      result.add[i] = outer.multiply[i] * inner.add[i] + outer.add[i];
    }
    return result;
  }
};

}  // namespace orv::render
