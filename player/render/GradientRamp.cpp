/*
 * Tabulates a gradient as 256 premultiplied pixels, one for each position. The stop colours are
 * transformed and converted to float once; then the positions are walked upwards with a stop index
 * that never moves back, and each entry blends the two stops around it, in linear light when the
 * gradient asks for it.
 */
#include "player/render/GradientRamp.h"

#include <cmath>

namespace orv::render {

namespace {

constexpr size_t kMaxStops = 15;

float srgbToLinear(float c) {
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float linearToSrgb(float c) {
  return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f;
}

struct FloatColor {
  float r, g, b, a;
};

FloatColor toFloat(Rgba c, bool linear) {
  auto channel = [linear](uint8_t v) {
    const float f = static_cast<float>(v) / 255.0f;
    return linear ? srgbToLinear(f) : f;
  };
  return {channel(c.r), channel(c.g), channel(c.b), static_cast<float>(c.a) / 255.0f};
}

Rgba toRgba(const FloatColor& c, bool linear) {
  auto channel = [linear](float f) {
    const float v = linear ? linearToSrgb(std::clamp(f, 0.0f, 1.0f)) : f;
    return static_cast<uint8_t>(std::clamp(v * 255.0f + 0.5f, 0.0f, 255.0f));
  };
  return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

}  // namespace

GradientRamp buildGradientRamp(const Gradient& gradient, const ColorTransform& transform) {
  GradientRamp ramp{};
  // Stops past the fifteenth are ignored; the fifteenth's colour then holds from its ratio to the
  // end.
  const size_t count = std::min(gradient.stops.size(), kMaxStops);
  // Without stops the ramp stays all zero.
  if (count == 0) return ramp;
  const bool linear = gradient.interpolation == InterpolationMode::LinearRgb;
  FloatColor colors[kMaxStops];
  for (size_t i = 0; i < count; ++i) colors[i] = toFloat(transform.apply(gradient.stops[i].color), linear);

  size_t next = 0;  // the first stop whose ratio is >= the position
  for (int position = 0; position < 256; ++position) {
    while (next < count && gradient.stops[next].ratio < position) ++next;
    FloatColor c;
    if (next == 0) {
      c = colors[0];
    } else if (next == count) {
      c = colors[count - 1];
    } else {
      const float left = gradient.stops[next - 1].ratio, right = gradient.stops[next].ratio;
      // Here left < position <= right, so t is above 0 and at most 1: stops at 0 and 200 give 0.25
      // at position 50. Two stops sharing ratio 100 make a hard edge: the first shows at 100, and
      // the second is blended from 101 on.
      const float t = right > left ? (static_cast<float>(position) - left) / (right - left) : 1.0f;
      const FloatColor& p = colors[next - 1];
      const FloatColor& q = colors[next];
      c = {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t,
           p.a + (q.a - p.a) * t};
    }
    ramp[static_cast<size_t>(position)] = premultiply(toRgba(c, linear));
  }
  return ramp;
}

}  // namespace orv::render
