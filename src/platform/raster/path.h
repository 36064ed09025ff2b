#pragma once
// Vector outlines: contours of lines and quadratic/cubic curves, plus builders for the shapes
// the sprites and icons are made of. Builders for filled primitives always wind the same way,
// so that overlapping primitives in one path unite under the non-zero fill rule.

#include <cstdint>
#include <vector>

#include "platform/raster/geometry.h"

namespace qv::raster {

enum class FillRule : std::uint8_t { nonZero, evenOdd };

class Path {
 public:
  enum class Verb : std::uint8_t { move, line, quad, cubic, close };

  void moveTo(Point p);
  void lineTo(Point p);
  void quadTo(Point control, Point end);
  void cubicTo(Point control1, Point control2, Point end);
  void close();

  // Closed primitives, all wound the same way (see above).
  void addPolygon(const std::vector<Point>& points);
  void addRect(const Rect& r);
  void addRoundedRect(const Rect& r, float radius);
  void addEllipse(Point centre, float rx, float ry);
  void addCircle(Point centre, float radius) { addEllipse(centre, radius, radius); }
  // Same outlines wound the other way: inside a non-zero primitive they punch a hole.
  void addReversedEllipse(Point centre, float rx, float ry);
  void append(const Path& other);

  [[nodiscard]] Path transformed(const Affine& m) const;
  [[nodiscard]] bool empty() const { return verbs_.empty(); }
  [[nodiscard]] const std::vector<Verb>& verbs() const { return verbs_; }
  [[nodiscard]] const std::vector<Point>& points() const { return points_; }
  // Bounds of the control points (contains the curve); empty rect for an empty path.
  [[nodiscard]] Rect controlBounds() const;

  // Closed polylines approximating the path within `tolerance` (same units as the points).
  // Curves are split into at most 256 pieces; non-finite points are dropped.
  [[nodiscard]] std::vector<std::vector<Point>> flatten(float tolerance) const;

  friend bool operator==(const Path&, const Path&) = default;

 private:
  void ensureStarted();

  std::vector<Verb> verbs_;
  std::vector<Point> points_;
  Point subpathStart_{};  // where drawing resumes after close(), as in SVG
  bool open_ = false;
};

// Twice the signed area of a closed polyline; positive means the winding the builders use.
float signedArea2(const std::vector<Point>& polygon);

}  // namespace qv::raster
