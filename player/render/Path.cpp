/*
 * Builds outlines as a list of verbs and a list of points that must stay in step: each verb is
 * pushed together with its one or two points. The open_ flag tells whether a sub-path is under
 * way, and start_ remembers where close leads back to.
 */
#include "player/render/Path.h"

#include <cmath>
#include <numbers>

namespace orv::render {

void Path::moveTo(Point p) {
  verbs_.push_back(Verb::Move);
  points_.push_back(p);
  start_ = p;
  open_ = true;
}

void Path::ensureStarted() {
  // After a close the last point is the sub-path's start, so drawing resumes there; an empty path
  // begins at a default Point.
  if (!open_) moveTo(points_.empty() ? Point{} : points_.back());
}

void Path::lineTo(Point p) {
  ensureStarted();
  verbs_.push_back(Verb::Line);
  points_.push_back(p);
}

void Path::quadTo(Point control, Point to) {
  ensureStarted();
  verbs_.push_back(Verb::Quad);
  points_.push_back(control);
  points_.push_back(to);
}

void Path::close() {
  if (!open_) return;
  verbs_.push_back(Verb::Close);
  // Close carries the sub-path's start, where a following segment begins.
  points_.push_back(start_);
  open_ = false;
}

Path Path::transformed(const Matrix& matrix) const {
  Path result = *this;
  for (Point& p : result.points_) p = matrix.apply(p);
  // Closing a sub-path that is still open in the copy must lead to its transformed start.
  result.start_ = matrix.apply(start_);
  return result;
}

void Path::addRect(float x, float y, float width, float height) {
  moveTo({x, y});
  lineTo({x + width, y});
  lineTo({x + width, y + height});
  lineTo({x, y + height});
  close();
}

// For radius 10 the control points lie at about 10.82, where the tangents at an arc's two ends
// meet.
void Path::addCircle(Point centre, float radius) {
  constexpr int kArcs = 8;
  const double step = 2 * std::numbers::pi / kArcs;
  // The control point of an arc of angle step sits at radius / cos(step / 2).
  const double controlRadius = radius / std::cos(step / 2);
  auto at = [&](double angle, double r) {
    return Point{static_cast<float>(centre.x + r * std::cos(angle)),
                 static_cast<float>(centre.y + r * std::sin(angle))};
  };
  moveTo(at(0, radius));
  for (int i = 0; i < kArcs; ++i)
    quadTo(at((i + 0.5) * step, controlRadius), at((i + 1) * step, radius));
  close();
}

}  // namespace orv::render
