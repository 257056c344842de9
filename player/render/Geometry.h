#pragma once

#include <algorithm>
#include <cmath>

namespace orv::render {

struct Point {
  float x = 0;
  float y = 0;

  friend bool operator==(Point, Point) = default;
  friend Point operator+(Point p, Point q) { return {p.x + q.x, p.y + q.y}; }
  friend Point operator-(Point p, Point q) { return {p.x - q.x, p.y - q.y}; }
  friend Point operator*(Point p, float s) { return {p.x * s, p.y * s}; }
};

inline float dot(Point p, Point q) { return p.x * q.x + p.y * q.y; }
inline float cross(Point p, Point q) { return p.x * q.y - p.y * q.x; }
inline float length(Point p) { return std::sqrt(dot(p, p)); }

// A 2x3 affine matrix in the layout shapes use: x' = a*x + c*y + tx,
// y' = b*x + d*y + ty. Doubles, because gradient matrices map a 32768-unit
// square onto shapes of a few hundred twips and their inverses need the range.
struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Matrix translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static Matrix scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  static Matrix rotation(double radians) {
    const double cs = std::cos(radians), sn = std::sin(radians);
    return {cs, sn, -sn, cs, 0, 0};
  }

  Point apply(Point p) const {
    return {static_cast<float>(a * p.x + c * p.y + tx), static_cast<float>(b * p.x + d * p.y + ty)};
  }
  double determinant() const { return a * d - b * c; }
  bool invertible() const { return std::abs(determinant()) > 1e-12; }
  // Only meaningful when invertible().
  Matrix inverse() const {
    const double det = determinant();
    const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  // The length a unit vector along x (or y) takes after the matrix.
  double scaleX() const { return std::hypot(a, b); }
  double scaleY() const { return std::hypot(c, d); }
  // The factor lengths grow by on average: the square root of the area scale.
  double meanScale() const { return std::sqrt(std::abs(determinant())); }

  // (m * n) applies n first, then m.
  friend Matrix operator*(const Matrix& m, const Matrix& n) {
    return {m.a * n.a + m.c * n.b,         m.b * n.a + m.d * n.b,
            m.a * n.c + m.c * n.d,         m.b * n.c + m.d * n.d,
            m.a * n.tx + m.c * n.ty + m.tx, m.b * n.tx + m.d * n.ty + m.ty};
  }
  friend bool operator==(const Matrix&, const Matrix&) = default;
};

// A pixel rectangle, half-open: [left, right) x [top, bottom).
struct IntRect {
  int left = 0, top = 0, right = 0, bottom = 0;

  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool empty() const { return right <= left || bottom <= top; }
  IntRect intersect(const IntRect& o) const {
    const IntRect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
                    std::min(bottom, o.bottom)};
    return r.empty() ? IntRect{} : r;
  }
  IntRect unite(const IntRect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
            std::max(bottom, o.bottom)};
  }
  friend bool operator==(const IntRect&, const IntRect&) = default;
};

}  // namespace orv::render
