#pragma once

#include <cstdint>

namespace orv::swf {

struct Point {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const Point&) const = default;
};

// A rectangle in twips (1/20 pixel), as movies store stage sizes and bounds.
struct Rect {
  int32_t xMin = 0;
  int32_t xMax = 0;
  int32_t yMin = 0;
  int32_t yMax = 0;
  bool operator==(const Rect&) const = default;
};

struct Rgba {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 255;
  bool operator==(const Rgba&) const = default;
};

// An affine matrix as stored: scale and skew terms are 16.16 fixed point,
// translation is in twips. Kept in the file's own units so that writing a
// record read from a movie gives back the same bits.
struct Matrix {
  int32_t scaleX = 1 << 16;
  int32_t scaleY = 1 << 16;
  int32_t rotateSkew0 = 0;
  int32_t rotateSkew1 = 0;
  int32_t translateX = 0;
  int32_t translateY = 0;
  bool operator==(const Matrix&) const = default;

  double a() const { return scaleX / 65536.0; }
  double b() const { return rotateSkew0 / 65536.0; }
  double c() const { return rotateSkew1 / 65536.0; }
  double d() const { return scaleY / 65536.0; }
};

// A colour transform: each channel becomes channel * mult / 256 + add.
// Transforms without alpha leave alpha at the identity.
struct ColorTransform {
  int16_t multR = 256;
  int16_t multG = 256;
  int16_t multB = 256;
  int16_t multA = 256;
  int16_t addR = 0;
  int16_t addG = 0;
  int16_t addB = 0;
  int16_t addA = 0;
  bool operator==(const ColorTransform&) const = default;

  bool hasMultTerms() const { return multR != 256 || multG != 256 || multB != 256 || multA != 256; }
  bool hasAddTerms() const { return addR != 0 || addG != 0 || addB != 0 || addA != 0; }
};

// 8.8 fixed point (frame rates, font strengths, focal points, miter limits).
inline double fixed8ToDouble(int32_t raw) { return raw / 256.0; }
// 16.16 fixed point (filter blur sizes, angles, distances).
inline double fixed16ToDouble(int32_t raw) { return raw / 65536.0; }

}  // namespace orv::swf
