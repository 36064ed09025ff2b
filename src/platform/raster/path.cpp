/*
 * Records outlines as a list of verbs with a parallel list of points, and turns them into
 * polylines. Each verb consumes a fixed number of points (one for move and line, two for quad,
 * three for cubic, none for close), so readers walk both lists with a single running index.
 * Drawing calls insert a move when no contour is open, which means every contour in the list
 * begins with one; flattening depends on this. The shape builders are written on top of the same
 * drawing calls and fix the winding direction.
 */
#include "platform/raster/path.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qv::raster {
namespace {

// Control-point distance for a quarter ellipse drawn with one cubic.
constexpr float kKappa = 0.5522847498f;
constexpr int kMaxCurvePieces = 256;

bool finite(Point p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}

// Splitting a curve into n equal parameter steps shrinks its distance from the chords by n
// squared, hence the square root. The caller passes the error bound for a single chord: 50 with a
// tolerance of 0.25 gives sqrt(200) = 14.1, so 15 pieces. Straight curves (0) and non-finite input
// give one piece.
int pieceCount(float secondDifference, float tolerance) {
  const float n = std::ceil(std::sqrt(secondDifference / tolerance));
  if (!std::isfinite(n) || n < 1.0f) return 1;
  // The inner min keeps the float within int range before the cast.
  return std::min(static_cast<int>(std::min(n, 1e6f)), kMaxCurvePieces);
}

void pushPoint(std::vector<Point>& contour, Point p) {
  if (finite(p)) contour.push_back(p);
}

}  // namespace

// Shoelace sum, with the last point joined back to the first. The square (0,0), (1,0), (1,1),
// (0,1) gives 2, so positive is clockwise on screen when y points down. Summing in double limits
// cancellation error for shapes far from the origin.
float signedArea2(const std::vector<Point>& polygon) {
  double sum = 0;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const Point a = polygon[i];
    const Point b = polygon[(i + 1) % polygon.size()];
    sum += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return static_cast<float>(sum);
}

void Path::ensureStarted() {
  if (!open_) moveTo(subpathStart_);
}

void Path::moveTo(Point p) {
  verbs_.push_back(Verb::move);
  points_.push_back(p);
  subpathStart_ = p;
  open_ = true;
}

void Path::lineTo(Point p) {
  ensureStarted();
  verbs_.push_back(Verb::line);
  points_.push_back(p);
}

void Path::quadTo(Point control, Point end) {
  ensureStarted();
  verbs_.push_back(Verb::quad);
  points_.push_back(control);
  points_.push_back(end);
}

void Path::cubicTo(Point control1, Point control2, Point end) {
  ensureStarted();
  verbs_.push_back(Verb::cubic);
  points_.push_back(control1);
  points_.push_back(control2);
  points_.push_back(end);
}

void Path::close() {
  // A repeated close adds no verb. subpathStart_ is left alone so that ensureStarted can resume
  // from it.
  if (!open_) return;
  verbs_.push_back(Verb::close);
  open_ = false;
}

void Path::addPolygon(const std::vector<Point>& points) {
  if (points.size() < 3) return;
  // A negative area means the opposite winding, so the points are walked backwards. This also
  // normalises rectangles with one negative side, which arrive here through addRect.
  const bool reversed = signedArea2(points) < 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Point p = reversed ? points[points.size() - 1 - i] : points[i];
    if (i == 0) {
      moveTo(p);
    } else {
      lineTo(p);
    }
  }
  close();
}

void Path::addRect(const Rect& r) {
  addPolygon({{r.x, r.y}, {r.right(), r.y}, {r.right(), r.bottom()}, {r.x, r.bottom()}});
}

void Path::addRoundedRect(const Rect& r, float radius) {
  // Half the shorter side is the limit at which the arcs meet: a 100 x 20 rectangle with radius 50
  // gets radius 10 and fully round ends.
  const float rad = std::clamp(radius, 0.0f, std::min(std::abs(r.w), std::abs(r.h)) * 0.5f);
  if (!(rad > 0.0f)) {
    addRect(r);
    return;
  }
  // Distance from the corner to each control point; for radius 10 it is about 4.48, which leaves
  // 5.52 from the arc's end.
  const float k = rad * (1.0f - kKappa);
  const float x0 = r.x, y0 = r.y, x1 = r.right(), y1 = r.bottom();
  moveTo({x0 + rad, y0});
  lineTo({x1 - rad, y0});
  cubicTo({x1 - k, y0}, {x1, y0 + k}, {x1, y0 + rad});
  lineTo({x1, y1 - rad});
  cubicTo({x1, y1 - k}, {x1 - k, y1}, {x1 - rad, y1});
  lineTo({x0 + rad, y1});
  cubicTo({x0 + k, y1}, {x0, y1 - k}, {x0, y1 - rad});
  lineTo({x0, y0 + rad});
  cubicTo({x0, y0 + k}, {x0 + k, y0}, {x0 + rad, y0});
  close();
}

void Path::addEllipse(Point c, float rx, float ry) {
  const float kx = rx * kKappa, ky = ry * kKappa;
  moveTo({c.x + rx, c.y});
  cubicTo({c.x + rx, c.y + ky}, {c.x + kx, c.y + ry}, {c.x, c.y + ry});
  cubicTo({c.x - kx, c.y + ry}, {c.x - rx, c.y + ky}, {c.x - rx, c.y});
  cubicTo({c.x - rx, c.y - ky}, {c.x - kx, c.y - ry}, {c.x, c.y - ry});
  cubicTo({c.x + kx, c.y - ry}, {c.x + rx, c.y - ky}, {c.x + rx, c.y});
  close();
}

void Path::addReversedEllipse(Point c, float rx, float ry) {
  const float kx = rx * kKappa, ky = ry * kKappa;
  // Going to the top first, where addEllipse goes to the bottom, contributes -1 to the winding
  // number and cancels the +1 of an enclosing primitive.
  moveTo({c.x + rx, c.y});
  cubicTo({c.x + rx, c.y - ky}, {c.x + kx, c.y - ry}, {c.x, c.y - ry});
  cubicTo({c.x - kx, c.y - ry}, {c.x - rx, c.y - ky}, {c.x - rx, c.y});
  cubicTo({c.x - rx, c.y + ky}, {c.x - kx, c.y + ry}, {c.x, c.y + ry});
  cubicTo({c.x + kx, c.y + ry}, {c.x + rx, c.y + ky}, {c.x + rx, c.y});
  close();
}

void Path::append(const Path& other) {
  for (std::size_t i = 0, p = 0; i < other.verbs_.size(); ++i) {
    switch (other.verbs_[i]) {
      case Verb::move:
        moveTo(other.points_[p++]);
        break;
      case Verb::line:
        lineTo(other.points_[p++]);
        break;
      case Verb::quad:
        quadTo(other.points_[p], other.points_[p + 1]);
        p += 2;
        break;
      case Verb::cubic:
        cubicTo(other.points_[p], other.points_[p + 1], other.points_[p + 2]);
        p += 3;
        break;
      case Verb::close:
        close();
        break;
    }
  }
  // Later drawing without a moveTo must begin its own contour instead of extending the last
  // appended one, even if that was left unclosed.
  open_ = false;
}

Path Path::transformed(const Affine& m) const {
  // Affine maps preserve Bézier curves, so moving the control points moves the whole curve and the
  // verbs stay as they are.
  Path out = *this;
  for (Point& p : out.points_) p = m.apply(p);
  return out;
}

Rect Path::controlBounds() const {
  float x0 = std::numeric_limits<float>::max(), y0 = x0;
  float x1 = std::numeric_limits<float>::lowest(), y1 = x1;
  for (const Point& p : points_) {
    if (!finite(p)) continue;
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  // Still inverted only when no finite point was seen.
  if (x0 > x1) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

std::vector<std::vector<Point>> Path::flatten(float tolerance) const {
  // Written so that NaN, zero and negative tolerances all fall back to the minimum.
  const float tol = tolerance > 1e-4f ? tolerance : 1e-4f;
  std::vector<std::vector<Point>> contours;
  std::vector<Point> current;
  auto finish = [&] {
    // Fewer than three points enclose no area. The contour is stored without repeating its first
    // point, so consumers must join the ends themselves.
    if (current.size() >= 3) contours.push_back(std::move(current));
    current.clear();
  };
  Point pen{};
  std::size_t p = 0;
  for (const Verb verb : verbs_) {
    switch (verb) {
      case Verb::move:
        finish();
        pen = points_[p++];
        pushPoint(current, pen);
        break;
      case Verb::line:
        pen = points_[p++];
        pushPoint(current, pen);
        break;
      case Verb::quad: {
        const Point c = points_[p], e = points_[p + 1];
        p += 2;
        // The bound for a quadratic is a quarter of its second difference. Steps start at 1
        // because the pen position is already in the contour.
        const int n = pieceCount(length(pen - c * 2.0f + e) / 4.0f, tol);
        for (int i = 1; i <= n; ++i) {
          const float t = static_cast<float>(i) / static_cast<float>(n);
          pushPoint(current, lerp(lerp(pen, c, t), lerp(c, e, t), t));
        }
        pen = e;
        break;
      }
      case Verb::cubic: {
        const Point c1 = points_[p], c2 = points_[p + 1], e = points_[p + 2];
        p += 3;
        // A cubic's second derivative varies linearly between its ends, so the larger of the two
        // end differences bounds it; the factor 0.75 turns that into chord error.
        const float m = std::max(length(pen - c1 * 2.0f + c2), length(c1 - c2 * 2.0f + e));
        const int n = pieceCount(m * 0.75f, tol);
        for (int i = 1; i <= n; ++i) {
          const float t = static_cast<float>(i) / static_cast<float>(n);
          const Point a = lerp(pen, c1, t), b = lerp(c1, c2, t), cc = lerp(c2, e, t);
          pushPoint(current, lerp(lerp(a, b, t), lerp(b, cc, t), t));
        }
        pen = e;
        break;
      }
      case Verb::close:
        finish();
        break;
    }
  }
  finish();
  return contours;
}

}  // namespace qv::raster
