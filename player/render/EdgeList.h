#pragma once

#include <vector>

#include "player/render/Geometry.h"
#include "player/render/Path.h"

namespace orv::render {

// Straight segments in device pixels, the rasteriser's input. Curves are
// flattened here, after the transform, so the tolerance is in device pixels
// whatever the scale.
struct Segment {
  Point from, to;
};

class EdgeList {
 public:
  EdgeList(const Matrix& toDevice, float tolerance) : toDevice_(toDevice), tolerance_(tolerance) {}

  // Points are in the caller's space and pass through the matrix.
  void line(Point from, Point to);
  void quad(Point from, Point control, Point to);
  // Every sub-path is closed: a fill needs closed outlines.
  void path(const Path& path);
  // A closed polygon of points already in the caller's space.
  void polygon(const Point* points, size_t count);

  const std::vector<Segment>& segments() const { return segments_; }
  bool empty() const { return segments_.empty(); }
  void clear() { segments_.clear(); }

 private:
  void deviceLine(Point from, Point to);

  Matrix toDevice_;
  float tolerance_;
  std::vector<Segment> segments_;
};

// The number of straight pieces a quadratic needs so that no point of the
// pieces is further than `tolerance` from the curve.
int quadPieces(Point from, Point control, Point to, float tolerance);

}  // namespace orv::render
