#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "player/render/Bitmap.h"
#include "player/render/Color.h"
#include "player/render/Geometry.h"

namespace orv::render {

struct GradientStop {
  uint8_t ratio = 0;  // position along the gradient, 0..255
  Rgba color;
};

enum class GradientKind { Linear, Radial, Focal };
enum class SpreadMode { Pad, Reflect, Repeat };
enum class InterpolationMode { Rgb, LinearRgb };

// Gradients live in a square from -16384 to 16384 in both axes, which the
// matrix maps into the shape's space. A linear gradient runs from the left
// edge of the square to the right; a radial one from the centre to the
// inscribed circle; a focal one from the focal point (focalPoint * 16384, 0)
// to that circle.
struct Gradient {
  GradientKind kind = GradientKind::Linear;
  std::vector<GradientStop> stops;  // ascending ratios; at most 15 are used
  SpreadMode spread = SpreadMode::Pad;
  InterpolationMode interpolation = InterpolationMode::Rgb;
  Matrix matrix;
  float focalPoint = 0;  // -1..1
};

// An image under a matrix that maps bitmap pixels into the shape's space.
// Outside the image a clipped fill repeats the edge pixels; a repeating one
// tiles the image.
struct BitmapFill {
  std::shared_ptr<const Bitmap> bitmap;
  Matrix matrix;
  bool repeat = false;
  bool smooth = false;  // bilinear rather than nearest
};

// What fills an area: one of a solid colour, a gradient or a bitmap.
struct Paint {
  enum class Kind { Solid, Gradient, Bitmap };
  Kind kind = Kind::Solid;
  Rgba color;
  Gradient gradient;
  BitmapFill bitmap;

  static Paint solid(Rgba c) {
    Paint p;
    p.color = c;
    return p;
  }
  static Paint ofGradient(Gradient g) {
    Paint p;
    p.kind = Kind::Gradient;
    p.gradient = std::move(g);
    return p;
  }
  static Paint ofBitmap(BitmapFill b) {
    Paint p;
    p.kind = Kind::Bitmap;
    p.bitmap = std::move(b);
    return p;
  }
};

}  // namespace orv::render
