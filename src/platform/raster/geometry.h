#pragma once
// Small 2D value types shared by the text layout and the vector sprites. y grows downwards.

#include <algorithm>
#include <cmath>

namespace qv::raster {

struct Point {
  float x = 0;
  float y = 0;

  friend bool operator==(const Point&, const Point&) = default;
  friend Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
  friend Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
  friend Point operator*(Point a, float s) { return {a.x * s, a.y * s}; }
};

inline float length(Point p) {
  return std::sqrt(p.x * p.x + p.y * p.y);
}
inline Point lerp(Point a, Point b, float t) {
  return a + (b - a) * t;
}

// Axis-aligned rectangle by origin and size.
struct Rect {
  float x = 0;
  float y = 0;
  float w = 0;
  float h = 0;

  [[nodiscard]] float right() const { return x + w; }
  [[nodiscard]] float bottom() const { return y + h; }
  [[nodiscard]] bool empty() const { return w <= 0 || h <= 0; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Smallest rectangle holding both; an empty rectangle does not count.
inline Rect unite(const Rect& a, const Rect& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  const float x0 = std::min(a.x, b.x);
  const float y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.right(), b.right()) - x0, std::max(a.bottom(), b.bottom()) - y0};
}

// x' = a*x + c*y + e, y' = b*x + d*y + f.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

  [[nodiscard]] Point apply(Point p) const {
    return {a * p.x + c * p.y + e, b * p.x + d * p.y + f};
  }
  static Affine translate(float tx, float ty) { return {1, 0, 0, 1, tx, ty}; }
  static Affine scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
  // Rotation by `radians` about `centre` (clockwise on screen, since y points down).
  static Affine rotate(float radians, Point centre) {
    const float cs = std::cos(radians);
    const float sn = std::sin(radians);
    return {cs,
            sn,
            -sn,
            cs,
            centre.x - cs * centre.x + sn * centre.y,
            centre.y - sn * centre.x - cs * centre.y};
  }
  // Maps the unit square onto `r`.
  static Affine fromUnit(const Rect& r) { return {r.w, 0, 0, r.h, r.x, r.y}; }
  // this ∘ other: applies `other` first.
  [[nodiscard]] Affine then(const Affine& next) const {
    return {next.a * a + next.c * b,          next.b * a + next.d * b,
            next.a * c + next.c * d,          next.b * c + next.d * d,
            next.a * e + next.c * f + next.e, next.b * e + next.d * f + next.f};
  }
};

}  // namespace qv::raster
