#include "player/render/Stroke.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace orv::render {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

struct Polyline {
  std::vector<Point> points;
  bool closed = false;
};

// Flattens each sub-path, dropping repeated points.
std::vector<Polyline> flatten(const Path& path, float tolerance) {
  std::vector<Polyline> lines;
  const auto& points = path.points();
  size_t index = 0;
  Point current{};
  auto add = [&](Point p) {
    if (lines.back().points.back() != p) lines.back().points.push_back(p);
  };
  for (Path::Verb verb : path.verbs()) {
    switch (verb) {
      case Path::Verb::Move:
        current = points[index++];
        lines.push_back({{current}, false});
        break;
      case Path::Verb::Line:
        current = points[index++];
        add(current);
        break;
      case Path::Verb::Quad: {
        const Point control = points[index], to = points[index + 1];
        index += 2;
        const int pieces = quadPieces(current, control, to, tolerance);
        for (int i = 1; i <= pieces; ++i) {
          const float t = static_cast<float>(i) / static_cast<float>(pieces), u = 1 - t;
          add(current * (u * u) + control * (2 * u * t) + to * (t * t));
        }
        current = to;
        break;
      }
      case Path::Verb::Close: {
        Polyline& line = lines.back();
        if (line.points.size() > 1 && line.points.back() == line.points.front()) line.points.pop_back();
        line.closed = line.points.size() > 2;
        current = points[index++];
        break;
      }
    }
  }
  return lines;
}

Point unit(Point v) {
  const float len = length(v);
  return len > 0 ? v * (1 / len) : Point{};
}
Point perpendicular(Point d) { return {-d.y, d.x}; }
Point rotate(Point v, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Builds the outline as closed contours: for an open line, down one side,
// round the end cap, back up the other side and round the start cap; for a
// closed line, one contour per side. On the inside of a turn a side passes
// through the joint itself, which keeps short segments covered; the overlap
// this makes counts once under the non-zero rule.
class Outliner {
 public:
  Outliner(const StrokeStyle& style, float tolerance, EdgeList& out)
      : style_(style), radius_(style.width / 2), out_(out) {
    // The angle per polygon edge that keeps arcs within the tolerance.
    const float ratio = std::clamp(1 - tolerance / std::max(radius_, 1e-6f), -1.0f, 1.0f);
    arcStep_ = std::clamp(2 * std::acos(ratio), 2 * kPi / 256, kPi / 4);
  }

  void stroke(const Polyline& line) {
    const auto& p = line.points;
    if (p.size() == 1) {
      dotAt(p[0]);
      return;
    }
    if (line.closed) {
      std::vector<Point> reversed(p.rbegin(), p.rend());
      contour_.clear();
      side(p, true);
      emit();
      side(reversed, true);
      emit();
      return;
    }
    const std::vector<Point> reversed(p.rbegin(), p.rend());
    contour_.clear();
    side(p, false);
    cap(p.back(), unit(p.back() - p[p.size() - 2]), style_.endCap);
    side(reversed, false);
    cap(p.front(), unit(p.front() - p[1]), style_.startCap);
    emit();
  }

 private:
  void emit() {
    if (contour_.size() > 2) out_.polygon(contour_.data(), contour_.size());
    contour_.clear();
  }

  Point offset(Point direction) const { return perpendicular(direction) * radius_; }

  // The left side (seen along the points' order) of the line, joints included.
  void side(const std::vector<Point>& p, bool closed) {
    const size_t n = p.size();
    const size_t segments = closed ? n : n - 1;
    auto direction = [&](size_t i) { return unit(p[(i + 1) % n] - p[i]); };
    if (!closed) contour_.push_back(p[0] + offset(direction(0)));
    for (size_t i = closed ? 0 : 1; i < (closed ? n : segments); ++i) {
      const size_t previous = (i + segments - 1) % segments;
      join(p[i], direction(previous), direction(i), length(p[i] - p[previous]),
           length(p[(i + 1) % n] - p[i]));
    }
    if (!closed) contour_.push_back(p[n - 1] + offset(direction(n - 2)));
  }

  // The joint at `at` between a segment of length `before` arriving along d0
  // and one of length `after` leaving along d1.
  void join(Point at, Point d0, Point d1, float before, float after) {
    const Point n0 = offset(d0), n1 = offset(d1);
    const float turn = cross(d0, d1);
    if (std::fabs(turn) < 1e-6f && dot(d0, d1) > 0) {  // straight on
      contour_.push_back(at + n1);
      return;
    }
    if (turn > 0) {
      // The inside of the turn: where the two offset lines cross within both
      // segments, the side turns there; otherwise it passes through the
      // joint.
      const Point bisector = n0 + n1;
      const float cosHalf = length(bisector) / (2 * radius_);
      if (cosHalf > 1e-3f) {
        const Point corner = at + unit(bisector) * (radius_ / cosHalf);
        const float back = dot(at - corner, d0), ahead = dot(corner - at, d1);
        if (back <= before && ahead <= after) {
          contour_.push_back(corner);
          return;
        }
      }
      contour_.insert(contour_.end(), {at + n0, at, at + n1});
      return;
    }
    contour_.push_back(at + n0);
    switch (style_.join) {
      case JoinStyle::Bevel:
        break;
      case JoinStyle::Round:
        arc(at, n0, -std::acos(std::clamp(dot(d0, d1), -1.0f, 1.0f)));
        break;
      case JoinStyle::Miter:
        miter(at, d0, d1, n0, n1);
        break;
    }
    contour_.push_back(at + n1);
  }

  // Points strictly between `from` and its rotation by `sweep` about `centre`.
  void arc(Point centre, Point from, float sweep) {
    if (!std::isfinite(sweep)) return;
    const int steps = std::clamp(static_cast<int>(std::ceil(std::fabs(sweep) / arcStep_)), 1, 512);
    for (int i = 1; i < steps; ++i)
      contour_.push_back(centre + rotate(from, sweep * static_cast<float>(i) / static_cast<float>(steps)));
  }

  void miter(Point at, Point d0, Point d1, Point n0, Point n1) {
    const Point bisector = n0 + n1;
    if (length(bisector) < 1e-6f * radius_) return;  // a reversal: no miter
    const Point m = unit(bisector);
    const float cosHalf = dot(n0, m) / radius_;
    if (cosHalf <= 0) return;
    const float limit = std::max(1.0f, style_.miterLimit);
    if (1 / cosHalf <= limit) {
      contour_.push_back(at + m * (radius_ / cosHalf));
      return;
    }
    // Too long: cut square to the bisector at the limit.
    const float reach = (limit - cosHalf) * radius_ / dot(d0, m);
    contour_.push_back(at + n0 + d0 * reach);
    contour_.push_back(at + n1 - d1 * reach);
  }

  // From the left side's end to the right side's, `outward` pointing away
  // from the line.
  void cap(Point end, Point outward, CapStyle style) {
    const Point n = offset(outward);
    switch (style) {
      case CapStyle::None:
        break;
      case CapStyle::Square:
        contour_.push_back(end + n + outward * radius_);
        contour_.push_back(end - n + outward * radius_);
        break;
      case CapStyle::Round:
        arc(end, n, -kPi);
        break;
    }
  }

  // A line of one point shows as a dot when its caps have extent.
  void dotAt(Point p) {
    contour_.clear();
    if (style_.startCap == CapStyle::Round) {
      const Point start{radius_, 0};
      contour_.push_back(p + start);
      arc(p, start, 2 * kPi);
    } else if (style_.startCap == CapStyle::Square) {
      const float r = radius_;
      contour_.insert(contour_.end(), {{p.x - r, p.y - r}, {p.x + r, p.y - r}, {p.x + r, p.y + r}, {p.x - r, p.y + r}});
    }
    emit();
  }

  const StrokeStyle& style_;
  float radius_;
  float arcStep_;
  EdgeList& out_;
  std::vector<Point> contour_;
};

}  // namespace

void outlineStroke(const Path& path, const StrokeStyle& style, float tolerance, EdgeList& out) {
  if (!(style.width > 0) || !std::isfinite(style.width)) return;
  if (!(tolerance > 0) || !std::isfinite(tolerance)) tolerance = style.width / 100;
  Outliner outliner(style, tolerance, out);
  for (const Polyline& line : flatten(path, tolerance)) outliner.stroke(line);
}

}  // namespace orv::render
