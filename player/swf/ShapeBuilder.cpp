#include "player/swf/ShapeBuilder.h"

#include <algorithm>
#include <cstdlib>

namespace orv::swf {
namespace {

// A straight edge stores at most 17 signed bits per axis.
constexpr int32_t kMaxEdgeDelta = 65535;

}  // namespace

uint32_t ShapeBuilder::addFill(const FillStyle& fill) {
  styles_.fills.push_back(fill);
  return static_cast<uint32_t>(styles_.fills.size());
}

uint32_t ShapeBuilder::addSolidFill(Rgba color) {
  FillStyle fill;
  fill.color = color;
  return addFill(fill);
}

uint32_t ShapeBuilder::addLine(const LineStyle& line) {
  styles_.lines.push_back(line);
  return static_cast<uint32_t>(styles_.lines.size());
}

uint32_t ShapeBuilder::addLine(uint16_t width, Rgba color) {
  LineStyle line;
  line.width = width;
  line.color = color;
  return addLine(line);
}

StyleChange& ShapeBuilder::pending() {
  if (!pendingIndex_) {
    pendingIndex_ = edges_.records.size();
    edges_.records.emplace_back(StyleChange{});
  }
  return std::get<StyleChange>(edges_.records[*pendingIndex_]);
}

void ShapeBuilder::flushPending() { pendingIndex_.reset(); }

ShapeBuilder& ShapeBuilder::setFill0(uint32_t index) {
  pending().fillStyle0 = index;
  return *this;
}

ShapeBuilder& ShapeBuilder::setFill1(uint32_t index) {
  pending().fillStyle1 = index;
  return *this;
}

ShapeBuilder& ShapeBuilder::setLine(uint32_t index) {
  pending().lineStyle = index;
  return *this;
}

void ShapeBuilder::include(int32_t x, int32_t y) {
  if (!hasPoints_) {
    bounds_ = Rect{x, x, y, y};
    hasPoints_ = true;
    return;
  }
  bounds_.xMin = std::min(bounds_.xMin, x);
  bounds_.xMax = std::max(bounds_.xMax, x);
  bounds_.yMin = std::min(bounds_.yMin, y);
  bounds_.yMax = std::max(bounds_.yMax, y);
}

ShapeBuilder& ShapeBuilder::moveTo(int32_t x, int32_t y) {
  pending().moveTo = Point{x, y};
  pen_ = Point{x, y};
  include(x, y);
  return *this;
}

ShapeBuilder& ShapeBuilder::lineTo(int32_t x, int32_t y) {
  flushPending();
  // Long lines are cut into pieces that fit an edge record.
  int32_t dx = x - pen_.x;
  int32_t dy = y - pen_.y;
  int32_t pieces = 1 + std::max(std::abs(dx), std::abs(dy)) / kMaxEdgeDelta;
  int32_t doneX = 0;
  int32_t doneY = 0;
  for (int32_t i = 1; i <= pieces; ++i) {
    int32_t stepX = static_cast<int32_t>(int64_t{dx} * i / pieces) - doneX;
    int32_t stepY = static_cast<int32_t>(int64_t{dy} * i / pieces) - doneY;
    edges_.records.emplace_back(StraightEdge{stepX, stepY});
    doneX += stepX;
    doneY += stepY;
  }
  pen_ = Point{x, y};
  include(x, y);
  return *this;
}

ShapeBuilder& ShapeBuilder::curveTo(int32_t controlX, int32_t controlY, int32_t x, int32_t y) {
  flushPending();
  edges_.records.emplace_back(CurvedEdge{controlX - pen_.x, controlY - pen_.y, x - controlX, y - controlY});
  include(controlX, controlY);
  include(x, y);
  pen_ = Point{x, y};
  return *this;
}

ShapeBuilder& ShapeBuilder::rectangle(const Rect& rect) {
  moveTo(rect.xMin, rect.yMin);
  lineTo(rect.xMax, rect.yMin);
  lineTo(rect.xMax, rect.yMax);
  lineTo(rect.xMin, rect.yMax);
  lineTo(rect.xMin, rect.yMin);
  return *this;
}

Rect ShapeBuilder::edgeBounds() const { return bounds_; }

Rect ShapeBuilder::strokeBounds() const {
  int32_t widest = 0;
  for (const LineStyle& line : styles_.lines) widest = std::max<int32_t>(widest, line.width);
  Rect bounds = bounds_;
  bounds.xMin -= widest / 2;
  bounds.yMin -= widest / 2;
  bounds.xMax += widest / 2;
  bounds.yMax += widest / 2;
  return bounds;
}

DefineShape ShapeBuilder::build(uint16_t id, uint8_t version) const {
  DefineShape shape;
  shape.version = version;
  shape.id = id;
  shape.bounds = strokeBounds();
  if (version >= 4) shape.edgeBounds = edgeBounds();
  shape.styles = styles_;
  shape.edges = edges_;
  return shape;
}

}  // namespace orv::swf
