#pragma once

#include "player/render/Color.h"
#include "player/render/Geometry.h"
#include "player/swf/Types.h"

namespace orv::display {

// The file's fixed-point records in the renderer's floating-point forms.
// Positions stay in twips; the stage matrix turns them into pixels.

inline render::Matrix toRender(const swf::Matrix& m) {
  return {m.a(), m.b(), m.c(), m.d(), static_cast<double>(m.translateX),
          static_cast<double>(m.translateY)};
}

inline render::ColorTransform toRender(const swf::ColorTransform& t) {
  render::ColorTransform out;
  const int16_t mult[4] = {t.multR, t.multG, t.multB, t.multA};
  const int16_t add[4] = {t.addR, t.addG, t.addB, t.addA};
  for (int i = 0; i < 4; ++i) {
    out.multiply[i] = static_cast<float>(mult[i]) / 256.0f;
    out.add[i] = static_cast<float>(add[i]);
  }
  return out;
}

inline render::Rgba toRender(const swf::Rgba& c) { return {c.r, c.g, c.b, c.a}; }

inline render::Point toRender(const swf::Point& p) {
  return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

// A rectangle in twips as doubles, for bounds that matrices move about.
struct Bounds {
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  bool valid = false;

  static Bounds of(const swf::Rect& r) {
    return {double(r.xMin), double(r.yMin), double(r.xMax), double(r.yMax), true};
  }
  void include(double x, double y) {
    if (!valid) {
      *this = {x, y, x, y, true};
      return;
    }
    xMin = std::min(xMin, x);
    yMin = std::min(yMin, y);
    xMax = std::max(xMax, x);
    yMax = std::max(yMax, y);
  }
  void include(const Bounds& other) {
    if (!other.valid) return;
    include(other.xMin, other.yMin);
    include(other.xMax, other.yMax);
  }
  bool contains(double x, double y) const {
    return valid && x >= xMin && x <= xMax && y >= yMin && y <= yMax;
  }
  // The box around the four corners after the matrix.
  Bounds transformed(const render::Matrix& m) const {
    Bounds out;
    if (!valid) return out;
    const double xs[2] = {xMin, xMax};
    const double ys[2] = {yMin, yMax};
    for (double x : xs)
      for (double y : ys) out.include(m.a * x + m.c * y + m.tx, m.b * x + m.d * y + m.ty);
    return out;
  }
};

}  // namespace orv::display
