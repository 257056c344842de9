// The outline box of a shape's geometry, as getRect reports it.
#include <gtest/gtest.h>

#include "player/display/ShapeObject.h"

namespace orv::display::test {
namespace {

render::ShapeEdge line(float x0, float y0, float x1, float y1) {
  render::ShapeEdge e;
  e.from = {x0, y0};
  e.to = {x1, y1};
  return e;
}

TEST(EdgeBounds, FollowsCurvesToTheirTurningPointsNotTheirControls) {
  render::Shape shape;
  shape.layers.emplace_back();
  auto& edges = shape.layers.back().edges;
  edges.push_back(line(0, 0, 100, 0));
  // Bulges up to y = -50 though its control point sits at y = -100.
  render::ShapeEdge curve = line(100, 0, 0, 0);
  curve.curve = true;
  curve.control = {50, -100};
  edges.push_back(curve);
  // A later layer counts as much as the first.
  shape.layers.emplace_back();
  shape.layers.back().edges.push_back(line(-20, 10, -10, 30));

  const Bounds b = edgeBounds(shape);
  ASSERT_TRUE(b.valid);
  EXPECT_DOUBLE_EQ(b.xMin, -20);
  EXPECT_DOUBLE_EQ(b.xMax, 100);
  EXPECT_DOUBLE_EQ(b.yMin, -50);
  EXPECT_DOUBLE_EQ(b.yMax, 30);
}

TEST(EdgeBounds, AShapeWithoutEdgesHasNone) {
  EXPECT_FALSE(edgeBounds(render::Shape{}).valid);
}

}  // namespace
}  // namespace orv::display::test
