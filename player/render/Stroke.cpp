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

class Outliner {
 public:
  Outliner(const StrokeStyle& style, float tolerance, EdgeList& out)
      : style_(style), radius_(style.width / 2), out_(out) {
    // The angle per polygon edge that keeps arcs within the tolerance.
    const float ratio = std::clamp(1 - tolerance / std::max(radius_, 1e-6f), -1.0f, 1.0f);
    const float step = 2 * std::acos(ratio);
    arcStep_ = std::clamp(step, 2 * kPi / 256, kPi / 4);
  }

  void stroke(const Polyline& line) {
    const auto& p = line.points;
    if (p.size() == 1) {
      dotAt(p[0]);
      return;
    }
    const size_t n = p.size();
    const size_t segments = line.closed ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) segment(p[i], p[(i + 1) % n]);
    for (size_t i = 1; i + 1 < n; ++i) join(p[i - 1], p[i], p[i + 1]);
    if (line.closed) {
      join(p[n - 2], p[n - 1], p[0]);
      join(p[n - 1], p[0], p[1]);
    } else {
      cap(p[0], unit(p[0] - p[1]), style_.startCap);
      cap(p[n - 1], unit(p[n - 1] - p[n - 2]), style_.endCap);
    }
  }

 private:
  // Normalises the winding so every piece adds coverage of the same sign.
  void piece(std::vector<Point> polygon) {
    float area = 0;
    for (size_t i = 0; i < polygon.size(); ++i)
      area += cross(polygon[i], polygon[(i + 1) % polygon.size()]);
    if (area == 0) return;
    if (area < 0) std::reverse(polygon.begin(), polygon.end());
    out_.polygon(polygon.data(), polygon.size());
  }

  void segment(Point a, Point b) {
    const Point n = perpendicular(unit(b - a)) * radius_;
    piece({a + n, b + n, b - n, a - n});
  }

  void circle(Point centre) {
    const int count = std::max(8, static_cast<int>(std::ceil(2 * kPi / arcStep_)));
    std::vector<Point> polygon;
    polygon.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      const float angle = 2 * kPi * static_cast<float>(i) / static_cast<float>(count);
      polygon.push_back({centre.x + radius_ * std::cos(angle), centre.y + radius_ * std::sin(angle)});
    }
    piece(std::move(polygon));
  }

  // A path of one point shows as a dot when its caps have extent.
  void dotAt(Point p) {
    if (style_.startCap == CapStyle::Round) {
      circle(p);
    } else if (style_.startCap == CapStyle::Square) {
      const float r = radius_;
      piece({{p.x - r, p.y - r}, {p.x + r, p.y - r}, {p.x + r, p.y + r}, {p.x - r, p.y + r}});
    }
  }

  // `outward` points away from the line at its end.
  void cap(Point p, Point outward, CapStyle style) {
    switch (style) {
      case CapStyle::None:
        return;
      case CapStyle::Round:
        circle(p);
        return;
      case CapStyle::Square: {
        const Point n = perpendicular(outward) * radius_;
        const Point e = outward * radius_;
        piece({p + n, p + n + e, p - n + e, p - n});
        return;
      }
    }
  }

  void join(Point before, Point at, Point after) {
    const Point d0 = unit(at - before), d1 = unit(after - at);
    const float turn = cross(d0, d1);
    const float along = dot(d0, d1);
    if (std::fabs(turn) < 1e-6f && along > 0) return;  // straight on
    // The outer side is the one the path turns away from.
    const float side = turn > 0 ? -1.0f : 1.0f;
    const Point n0 = perpendicular(d0) * side, n1 = perpendicular(d1) * side;
    const Point a = at + n0 * radius_, b = at + n1 * radius_;
    switch (style_.join) {
      case JoinStyle::Bevel:
        piece({at, a, b});
        return;
      case JoinStyle::Round:
        roundJoin(at, n0, n1, d0 - d1);
        return;
      case JoinStyle::Miter:
        miterJoin(at, d0, d1, n0, n1);
        return;
    }
  }

  void roundJoin(Point at, Point n0, Point n1, Point outward) {
    float sweep = std::atan2(cross(n0, n1), dot(n0, n1));
    // A reversal leaves the sign open; the arc belongs beyond the joint.
    if (dot(rotate(n0, sweep / 2), outward) < 0) sweep -= std::copysign(2 * kPi, sweep);
    const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / arcStep_)));
    std::vector<Point> polygon{at};
    for (int i = 0; i <= steps; ++i)
      polygon.push_back(at + rotate(n0, sweep * static_cast<float>(i) / static_cast<float>(steps)) * radius_);
    piece(std::move(polygon));
  }

  void miterJoin(Point at, Point d0, Point d1, Point n0, Point n1) {
    const Point a = at + n0 * radius_, b = at + n1 * radius_;
    const Point m = unit(n0 + n1);
    const float cosHalf = dot(n0, m);
    if (length(n0 + n1) < 1e-6f || cosHalf <= 0) {
      piece({at, a, b});
      return;
    }
    const float limit = std::max(1.0f, style_.miterLimit);
    if (1 / cosHalf <= limit) {
      piece({at, a, at + m * (radius_ / cosHalf), b});
      return;
    }
    // Too long: cut the miter square to the bisector at the limit.
    const float reach = (limit * radius_ - radius_ * cosHalf) / dot(d0, m);
    piece({at, a, a + d0 * reach, b - d1 * reach, b});
  }

  const StrokeStyle& style_;
  float radius_;
  float arcStep_;
  EdgeList& out_;
};

}  // namespace

void outlineStroke(const Path& path, const StrokeStyle& style, float tolerance, EdgeList& out) {
  if (!(style.width > 0)) return;
  Outliner outliner(style, tolerance, out);
  for (const Polyline& line : flatten(path, tolerance)) outliner.stroke(line);
}

}  // namespace orv::render
