#pragma once

#include "player/render/EdgeList.h"
#include "player/render/Path.h"

namespace orv::render {

enum class CapStyle { Round, None, Square };
enum class JoinStyle { Round, Bevel, Miter };

struct StrokeStyle {
  float width = 1;
  CapStyle startCap = CapStyle::Round;
  CapStyle endCap = CapStyle::Round;
  JoinStyle join = JoinStyle::Round;
  // The longest miter, in half widths from the joint, before it is cut off.
  float miterLimit = 3;
};

// Adds the outline of the stroked path to `out` as closed contours to fill
// with the non-zero rule. Closed sub-paths join at their start; open ones get
// caps. `tolerance` is the largest distance from the true round caps and
// joins, in the path's units.
void outlineStroke(const Path& path, const StrokeStyle& style, float tolerance, EdgeList& out);

}  // namespace orv::render
