#pragma once

#include <array>

#include "player/render/Color.h"
#include "player/render/Paint.h"

namespace orv::render {

// The 256 colours of a gradient at ratios 0..255, colour transform applied to
// the stops first, premultiplied last.
using GradientRamp = std::array<Pixel, 256>;

GradientRamp buildGradientRamp(const Gradient& gradient, const ColorTransform& transform);

// Folds a gradient position into 0..1 by the spread mode.
float applySpread(float t, SpreadMode spread);

}  // namespace orv::render
