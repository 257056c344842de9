#pragma once

#include "player/render/Shape.h"

namespace orv::display {

// Whether a point (in the shape's units) lies inside one of the shape's
// filled regions or on one of its lines. Fill regions follow the two-sided
// edges: a point is inside a style when a ray from it crosses an odd number
// of edges that have the style on exactly one side.
bool shapeContains(const render::Shape& shape, double x, double y);

}  // namespace orv::display
