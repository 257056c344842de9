#pragma once

#include <array>
#include <cmath>

#include "player/render/Color.h"
#include "player/render/Paint.h"

namespace orv::render {

// The 256 colours of a gradient at ratios 0..255, colour transform applied to
// the stops first, premultiplied last.
using GradientRamp = std::array<Pixel, 256>;

GradientRamp buildGradientRamp(const Gradient& gradient, const ColorTransform& transform);

// Folds a gradient position into 0..1 by the spread mode.
template <SpreadMode spread>
inline float applySpread(float t) {
  if constexpr (spread == SpreadMode::Pad) {
    return t > 0 ? (t < 1 ? t : 1) : 0;  // NaN lands on 0
  } else if constexpr (spread == SpreadMode::Repeat) {
    const float folded = t - std::floor(t);
    return folded >= 0 && folded <= 1 ? folded : 0;
  } else {
    const float folded = t - 2.0f * std::floor(t * 0.5f);  // 0..2
    const float reflected = folded > 1.0f ? 2.0f - folded : folded;
    return reflected >= 0 && reflected <= 1 ? reflected : 0;
  }
}

}  // namespace orv::render
