#pragma once

#include <vector>

#include "player/render/Geometry.h"

namespace orv::render {

// A path of sub-paths made of straight and quadratic segments, for callers
// that draw outlines directly (glyphs, strokes, tests). Shapes with two fill
// sides per edge use Shape instead.
class Path {
 public:
  enum class Verb : unsigned char { Move, Line, Quad, Close };

  void moveTo(Point p);
  void lineTo(Point p);
  void quadTo(Point control, Point to);
  void close();

  bool empty() const { return verbs_.empty(); }
  const std::vector<Verb>& verbs() const { return verbs_; }
  // Move, Line and Close take one point (Close: the sub-path's start), Quad
  // two (control, end).
  const std::vector<Point>& points() const { return points_; }

  // The same path with every point passed through the matrix.
  Path transformed(const Matrix& matrix) const;

  // Convenience outlines.
  void addRect(float x, float y, float width, float height);
  // A circle of eight quadratic arcs.
  void addCircle(Point centre, float radius);

 private:
  void ensureStarted();

  std::vector<Verb> verbs_;
  std::vector<Point> points_;
  Point start_{};
  bool open_ = false;
};

}  // namespace orv::render
