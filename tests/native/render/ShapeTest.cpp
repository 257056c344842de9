#include <gtest/gtest.h>

#include "player/render/Renderer.h"
#include "tests/native/render/Reference.h"

namespace orv::render {
namespace {

using reference::pixelNear;

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kNone{0, 0, 0, 0};

ShapeEdge line(Point from, Point to, uint32_t fill0, uint32_t fill1, uint32_t lineStyle = 0) {
  return {from, {}, to, false, fill0, fill1, lineStyle};
}

Surface draw(const Shape& shape, int width = 16, int height = 12, const Matrix& matrix = Matrix{}) {
  Surface surface(width, height);
  surface.clear(kNone);
  Renderer renderer(surface);
  renderer.drawShape(shape, matrix);
  return surface;
}

// Two squares sharing an edge, the edges listed out of order and in mixed
// directions, each naming the style on its left (fill0) and right (fill1).
ShapeLayer twoSquares() {
  ShapeLayer layer;
  layer.fills = {Paint::solid(kRed), Paint::solid(kBlue)};
  layer.edges = {
      line({8, 2}, {14, 2}, 0, 2),  line({2, 8}, {2, 2}, 0, 1),   line({8, 2}, {8, 8}, 2, 1),
      line({2, 2}, {8, 2}, 0, 1),   line({14, 2}, {14, 8}, 0, 2), line({8, 8}, {2, 8}, 0, 1),
      line({8, 8}, {14, 8}, 2, 0),
  };
  return layer;
}

TEST(Shape, EachEdgeBoundsTheStylesOnBothItsSides) {
  Shape shape;
  shape.layers = {twoSquares()};
  const Surface s = draw(shape);
  EXPECT_TRUE(pixelNear(s.at(4, 4), kRed, 0));
  EXPECT_TRUE(pixelNear(s.at(7, 7), kRed, 0));
  EXPECT_TRUE(pixelNear(s.at(8, 2), kBlue, 0));  // no seam at the shared edge
  EXPECT_TRUE(pixelNear(s.at(13, 7), kBlue, 0));
  EXPECT_TRUE(pixelNear(s.at(15, 4), kNone, 0));
  EXPECT_TRUE(pixelNear(s.at(4, 9), kNone, 0));
}

// Two squares meeting at x = 8.5, inside pixel 8.
Shape squaresMeetingInsideAPixel() {
  Shape shape;
  shape.layers = {twoSquares()};
  for (ShapeEdge& e : shape.layers[0].edges) {
    if (e.from.x == 8) e.from.x = 8.5f;
    if (e.to.x == 8) e.to.x = 8.5f;
  }
  return shape;
}

TEST(Shape, NeighbouringFillsLeaveNoSeamWhereTheyMeetInsideAPixel) {
  const Surface s = draw(squaresMeetingInsideAPixel());
  EXPECT_TRUE(pixelNear(s.at(8, 4), {128, 0, 127, 255}, 2));
}

TEST(Shape, AsAMaskAShapeCoversTheUnionOfItsFills) {
  Surface surface(16, 12);
  surface.clear(kNone);
  Renderer renderer(surface);
  renderer.beginMask();
  renderer.drawShape(squaresMeetingInsideAPixel(), Matrix{});
  renderer.endMask();
  Path all;
  all.addRect(0, 0, 16, 12);
  renderer.fillPath(all, Matrix{}, Paint::solid(kGreen));
  EXPECT_TRUE(pixelNear(surface.at(8, 4), kGreen, 0));
  EXPECT_TRUE(pixelNear(surface.at(15, 4), kNone, 0));
}

TEST(Shape, InnerOutlineWithTheFillOnItsOuterSideCutsAHole) {
  ShapeLayer layer;
  layer.fills = {Paint::solid(kGreen)};
  layer.edges = {
      // A triangle with the fill on each edge's right, clockwise on screen.
      line({1, 1}, {11, 1}, 0, 1), line({11, 1}, {11, 11}, 0, 1), line({11, 11}, {1, 1}, 0, 1),
      // A square hole, also clockwise, so the fill lies on its edges' left;
      // one edge is a (straight) curve.
      line({6, 2}, {9, 2}, 1, 0), {{9, 2}, {9, 3.5f}, {9, 5}, true, 1, 0, 0}, line({9, 5}, {6, 5}, 1, 0),
      line({6, 5}, {6, 2}, 1, 0),
  };
  Shape shape;
  shape.layers = {layer};
  for (FillRule rule : {FillRule::EvenOdd, FillRule::NonZero}) {
    shape.fillRule = rule;
    const Surface s = draw(shape, 12, 12);
    EXPECT_TRUE(pixelNear(s.at(9, 8), kGreen, 0));
    EXPECT_TRUE(pixelNear(s.at(7, 3), kNone, 0)) << "hole";
    EXPECT_TRUE(pixelNear(s.at(9, 3), kGreen, 0));
    EXPECT_TRUE(pixelNear(s.at(2, 8), kNone, 0)) << "outside";
  }
}

TEST(Shape, LinesDrawOverFillsAndLaterLayersOverEarlierOnes) {
  ShapeLayer first = twoSquares();
  LineStyle outline;
  outline.width = 2;
  outline.paint = Paint::solid(kGreen);
  first.lines = {outline};
  first.edges[3].line = 1;  // the red square's top edge
  ShapeLayer second;
  second.fills = {Paint::solid({255, 255, 255, 255})};
  second.edges = {line({10, 4}, {12, 4}, 0, 1), line({12, 4}, {12, 6}, 0, 1), line({12, 6}, {10, 6}, 0, 1),
                  line({10, 6}, {10, 4}, 0, 1)};
  Shape shape;
  shape.layers = {first, second};
  const Surface s = draw(shape);
  EXPECT_TRUE(pixelNear(s.at(4, 1), kGreen, 0));
  EXPECT_TRUE(pixelNear(s.at(4, 2), kGreen, 0));
  EXPECT_TRUE(pixelNear(s.at(4, 3), kRed, 0));
  EXPECT_TRUE(pixelNear(s.at(11, 5), {255, 255, 255, 255}, 0));
}

TEST(Shape, LineWhoseEndsMeetJoinsUnlessNoCloseIsSet) {
  ShapeLayer layer;
  LineStyle outline;
  outline.width = 4;
  outline.paint = Paint::solid(kGreen);
  outline.join = JoinStyle::Miter;
  outline.startCap = outline.endCap = CapStyle::None;
  layer.edges = {line({4, 4}, {12, 4}, 0, 0, 1), line({12, 4}, {12, 10}, 0, 0, 1),
                 line({12, 10}, {4, 10}, 0, 0, 1), line({4, 10}, {4, 4}, 0, 0, 1)};
  for (bool noClose : {false, true}) {
    outline.noClose = noClose;
    layer.lines = {outline};
    Shape shape;
    shape.layers = {layer};
    const Surface s = draw(shape, 16, 14);
    // The corner where the line starts and ends.
    EXPECT_TRUE(pixelNear(s.at(2, 2), noClose ? kNone : kGreen, 0)) << noClose;
    EXPECT_TRUE(pixelNear(s.at(13, 11), kGreen, 0)) << noClose;
  }
}

TEST(Shape, StyleNumbersBeyondTheListsAreIgnored) {
  ShapeLayer layer = twoSquares();
  layer.edges.push_back(line({0, 0}, {5, 5}, 7, 9, 3));
  Shape shape;
  shape.layers = {layer};
  EXPECT_TRUE(pixelNear(draw(shape).at(4, 4), kRed, 0));
}

TEST(Shape, MatrixPlacesTwipsOnPixels) {
  Shape shape;
  shape.layers = {twoSquares()};
  // Twenty units a pixel, as shapes are stored, then moved by (1, 1).
  for (ShapeEdge& e : shape.layers[0].edges) {
    e.from = e.from * 20;
    e.to = e.to * 20;
  }
  const Surface s = draw(shape, 16, 12, Matrix{0.05, 0, 0, 0.05, 1, 1});
  EXPECT_TRUE(pixelNear(s.at(3, 3), kRed, 0));
  EXPECT_TRUE(pixelNear(s.at(2, 2), kNone, 0));
  EXPECT_TRUE(pixelNear(s.at(9, 3), kBlue, 0));
}

}  // namespace
}  // namespace orv::render
