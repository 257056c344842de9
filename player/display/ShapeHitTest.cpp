/*
 * Tests a point against a shape one layer at a time, first by the layer's fills and then by its
 * lines. Curves are walked as short straight segments, which feed both the ray count for fills and
 * the distance check for lines. The first hit ends the search.
 */
#include "player/display/ShapeHitTest.h"

#include <cmath>

namespace orv::display {
namespace {

constexpr int kCurveSteps = 8;

template <typename Visit>
void forEachSegment(const render::ShapeEdge& edge, Visit visit) {
  if (!edge.curve) {
    visit(edge.from, edge.to);
    return;
  }
  render::Point previous = edge.from;
  for (int i = 1; i <= kCurveSteps; ++i) {
    const float t = static_cast<float>(i) / kCurveSteps;
    const float u = 1 - t;
    const render::Point p = edge.from * (u * u) + edge.control * (2 * u * t) + edge.to * (t * t);
    visit(previous, p);
    previous = p;
  }
}

bool crossesRay(render::Point a, render::Point b, double x, double y) {
  // An end exactly on the ray counts as not above it, so two edges meeting there are not both
  // counted as they pass through. Level segments stop here too, which keeps the division below
  // from dividing by zero.
  if ((a.y > y) == (b.y > y)) return false;
  const double t = (y - a.y) / (b.y - a.y);
  return a.x + t * (b.x - a.x) > x;
}

double distanceToSegment(render::Point a, render::Point b, double x, double y) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(a.x + t * dx - x, a.y + t * dy - y);
}

}  // namespace

bool shapeContains(const render::Shape& shape, double x, double y) {
  for (const auto& layer : shape.layers) {
    for (uint32_t style = 1; style <= layer.fills.size(); ++style) {
      int crossings = 0;
      for (const auto& edge : layer.edges) {
        // An edge with the style on both sides, or on neither, does not bound its region.
        if ((edge.fill0 == style) == (edge.fill1 == style)) continue;
        forEachSegment(edge, [&](render::Point a, render::Point b) {
          if (crossesRay(a, b, x, y)) ++crossings;
        });
      }
      if (crossings % 2 == 1) return true;
    }
    for (const auto& edge : layer.edges) {
      if (edge.line == 0 || edge.line > layer.lines.size()) continue;
      // Thin lines still get a reach of 10 units: width 1 gives 10, width 60 gives 30.
      const double reach = std::max(layer.lines[edge.line - 1].width / 2.0, 10.0);
      bool near = false;
      forEachSegment(edge, [&](render::Point a, render::Point b) {
        near = near || distanceToSegment(a, b, x, y) <= reach;
      });
      if (near) return true;
    }
  }
  return false;
}

}  // namespace orv::display
