/*
 * Builds strokes, discs and rounded polygons as closed polygons appended to a Path. Curves are
 * sampled as points on a circle, with segmentsFor choosing how many segments keep the chords
 * within the tolerance. Strokes of polylines are assembled from simple overlapping pieces, one
 * quad per segment and one disc per point, while arcs and rounded polygons are traced as a single
 * contour. Widths and radii that are zero, negative or NaN are caught before any geometry is built
 * from them.
 */
#include "platform/raster/stroke.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qv::raster {
namespace {

constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;
constexpr int kMaxArcSegments = 512;

// Solves the chord error for the widest allowed step. Radius 10 and tolerance 0.1 give acos(0.99)
// = 0.1415, a step of 0.283 and 23 segments for a full circle.
int segmentsFor(float radius, float sweepRadians, float tolerance) {
  // The negated comparisons also catch NaN.
  if (!(radius > 0.0f) || !(tolerance > 0.0f)) return 1;
  // Chord error of a segment spanning angle a is r * (1 - cos(a / 2)).
  const float ratio = std::clamp(1.0f - tolerance / radius, -1.0f, 1.0f);
  // The lower limit avoids a division by zero when the tolerance is so small that the ratio rounds
  // to 1.
  const float maxStep = std::max(2.0f * std::acos(ratio), 0.01f);
  const float n = std::ceil(std::abs(sweepRadians) / maxStep);
  // Converting a NaN or infinite value to int would be undefined, so it is caught before the cast.
  if (!std::isfinite(n)) return 1;
  return std::clamp(static_cast<int>(n), 1, kMaxArcSegments);
}

void addSegment(Path& path, Point a, Point b, float half) {
  const Point d = b - a;
  const float len = length(d);
  // Repeated points have no direction to offset along; the discs in strokePolyline still cover
  // them.
  if (!(len > 0.0f)) return;
  const Point n{-d.y / len * half, d.x / len * half};
  path.addPolygon({a + n, b + n, b - n, a - n});
}

}  // namespace

std::vector<Point> arcPoints(Point c, float radius, float startDegrees, float endDegrees,
                             float tolerance) {
  const float a0 = startDegrees * kDegrees;
  const float a1 = endDegrees * kDegrees;
  const int n = segmentsFor(radius, a1 - a0, tolerance);
  std::vector<Point> points;
  // n segments need n + 1 points, as both ends of the arc are included.
  points.reserve(static_cast<std::size_t>(n) + 1);
  for (int i = 0; i <= n; ++i) {
    const float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(n);
    points.push_back({c.x + radius * std::cos(a), c.y + radius * std::sin(a)});
  }
  return points;
}

void addDisc(Path& path, Point centre, float radius, float tolerance) {
  if (!(radius > 0.0f)) return;
  // Tiny discs keep at least 8 sides, however loose the tolerance.
  const int n = std::max(8, segmentsFor(radius, 2.0f * std::numbers::pi_v<float>, tolerance));
  std::vector<Point> ring;
  ring.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const float a =
        2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n);
    ring.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
  }
  path.addPolygon(ring);
}

Path roundedPolygon(const std::vector<Point>& input, float radius, float tolerance) {
  Path path;
  if (input.size() < 3) return path;
  std::vector<Point> pts = input;
  // The normals and the convexity test below assume a positive area, so the other orientation is
  // reversed first.
  if (signedArea2(pts) < 0) std::reverse(pts.begin(), pts.end());
  if (!(radius > 0.0f)) {
    path.addPolygon(pts);
    return path;
  }
  // With the builders' winding, the outward normal of an edge d is (d.y, -d.x).
  const auto outward = [](Point a, Point b) {
    const Point d = b - a;
    const float len = length(d);
    return len > 0.0f ? Point{d.y / len, -d.x / len} : Point{};
  };
  std::vector<Point> outline;
  const std::size_t n = pts.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Point prev = pts[(i + n - 1) % n], v = pts[i], next = pts[(i + 1) % n];
    const Point n1 = outward(prev, v), n2 = outward(v, next);
    const Point d1 = v - prev, d2 = next - v;
    const float turn = d1.x * d2.y - d1.y * d2.x;
    if (turn > 0.0f) {
      // Convex corner: an arc around the vertex from one edge's normal to the next.
      const float a1 = std::atan2(n1.y, n1.x) / kDegrees;
      float a2 = std::atan2(n2.y, n2.x) / kDegrees;
      // Keeps the arc on the short way round the corner: normals at 170 and -160 degrees become
      // 170 and 200, a 30 degree arc.
      if (a2 < a1) a2 += 360.0f;
      const std::vector<Point> arc = arcPoints(v, radius, a1, a2, tolerance);
      outline.insert(outline.end(), arc.begin(), arc.end());
      continue;
    }
    // Reflex or straight: the grown edges meet at the mitre point, unless it is very far.
    const float cosine = n1.x * n2.x + n1.y * n2.y;
    if (1.0f + cosine > 0.05f) {
      // At a right angle with normals (1, 0) and (0, 1) the cosine is 0 and the vertex moves by
      // (radius, radius). On a straight line the cosine is 1 and it moves by exactly `radius`
      // along the normal.
      outline.push_back(v + (n1 + n2) * (radius / (1.0f + cosine)));
    } else {
      outline.push_back(v + n1 * radius);
      outline.push_back(v + n2 * radius);
    }
  }
  path.addPolygon(outline);
  return path;
}

Path strokePolyline(const std::vector<Point>& points, float width, bool closed, float tolerance) {
  Path path;
  const float half = width * 0.5f;
  if (!(half > 0.0f) || points.empty()) return path;
  const std::size_t count = points.size();
  // A closed line has one more segment, from the last point back to the first.
  const std::size_t segments = closed ? count : count - 1;
  for (std::size_t i = 0; i < segments; ++i) {
    addSegment(path, points[i], points[(i + 1) % count], half);
  }
  // These discs form the joins and, on an open line, the caps.
  for (const Point& p : points) addDisc(path, p, half, tolerance);
  return path;
}

Path strokeArc(Point centre, float radius, float width, float startDegrees, float endDegrees,
               bool roundCaps, float tolerance) {
  Path path;
  const float half = width * 0.5f;
  if (!(half > 0.0f) || !(radius > 0.0f)) return path;
  const std::vector<Point> outer =
      arcPoints(centre, radius + half, startDegrees, endDegrees, tolerance);
  const std::vector<Point> inner =
      arcPoints(centre, std::max(radius - half, 0.0f), startDegrees, endDegrees, tolerance);
  std::vector<Point> band = outer;
  // The inner arc is appended backwards so that the band closes as one contour. Radius 10 and
  // width 4 run out along 12 and back along 8.
  band.insert(band.end(), inner.rbegin(), inner.rend());
  path.addPolygon(band);
  if (roundCaps) {
    // Just the two end points are needed, so the radius itself serves as a very coarse tolerance.
    const std::vector<Point> ends = arcPoints(centre, radius, startDegrees, endDegrees, radius);
    addDisc(path, ends.front(), half, tolerance);
    addDisc(path, ends.back(), half, tolerance);
  }
  return path;
}

}  // namespace qv::raster
