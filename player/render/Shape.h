#pragma once

#include <cstdint>
#include <vector>

#include "player/render/Geometry.h"
#include "player/render/Paint.h"
#include "player/render/Rasterizer.h"
#include "player/render/Stroke.h"

namespace orv::render {

// How a line's width follows its object's matrix.
enum class LineScaling { Normal, Horizontal, Vertical, None };

struct LineStyle {
  float width = 20;  // in the shape's units; 0 draws the thinnest line
  Paint paint;
  CapStyle startCap = CapStyle::Round;
  CapStyle endCap = CapStyle::Round;
  JoinStyle join = JoinStyle::Round;
  float miterLimit = 3;
  // A line whose ends meet is joined there unless this is set; then it gets
  // its caps like any open line.
  bool noClose = false;
  LineScaling scaling = LineScaling::Normal;
};

// One edge of a shape, in the shape's units: a straight line from `from` to
// `to`, or a quadratic curve through `control`. Style numbers count from 1
// into the layer's lists; 0 means none. fill0 is the style on the edge's
// left (seen along its direction in y-down space), fill1 the one on its right.
struct ShapeEdge {
  Point from;
  Point control;
  Point to;
  bool curve = false;
  uint32_t fill0 = 0;
  uint32_t fill1 = 0;
  uint32_t line = 0;
};

// A set of styles and the edges drawn with them. A shape that brings in new
// styles part way starts a new layer, drawn above the earlier ones.
struct ShapeLayer {
  std::vector<Paint> fills;
  std::vector<LineStyle> lines;
  std::vector<ShapeEdge> edges;
};

struct Shape {
  std::vector<ShapeLayer> layers;
  FillRule fillRule = FillRule::EvenOdd;
};

}  // namespace orv::render
