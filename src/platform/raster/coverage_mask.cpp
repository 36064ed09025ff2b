/*
 * Turns closed contours into a per-pixel coverage mask with a scanline sweep, and combines masks
 * cell by cell. Paths are flattened to polylines, whose sides become edges sorted from top to
 * bottom. Each pixel row is sampled along several horizontal lines; edge crossings on a line form
 * spans, which a row accumulator sums and then writes to the mask.
 */
#include "platform/raster/coverage_mask.h"

#include <algorithm>
#include <cmath>

#include "platform/raster/image.h"
#include "platform/raster/raster_error.h"

namespace qv::raster {
namespace {

// Each line adds 1/16 of a pixel's height, so vertical coverage comes in steps of 1/16, while
// horizontal coverage is computed from exact span ends.
constexpr int kSubScanlines = 16;
// A quarter of a sixteenth of a pixel: flattening error below what the sub-scanlines resolve.
constexpr float kFlattenTolerance = 0.05f;

// Doubles keep the slope finite for any finite float input, however far off-screen.
struct Edge {
  // y0 is the upper end and y1 the lower; x0 belongs to y0, and dxdy is the change in x per unit
  // of y.
  double x0, y0, y1, dxdy;
  int direction;
};

struct Crossing {
  float x;
  int direction;
};

std::vector<Edge> buildEdges(const std::vector<std::vector<Point>>& contours) {
  std::vector<Edge> edges;
  for (const auto& contour : contours) {
    for (std::size_t i = 0; i < contour.size(); ++i) {
      Point a = contour[i];
      // The modulo joins the last point to the first, so contours are closed even if the input
      // does not repeat its start.
      Point b = contour[(i + 1) % contour.size()];
      // Horizontal sides add no winding and would divide by zero below. Non-finite points would
      // break the sorting and the conversions to int.
      if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) ||
          !std::isfinite(b.y) || a.y == b.y) {
        continue;
      }
      const int direction = a.y < b.y ? 1 : -1;
      // Swapping puts the upper end first; `direction` still records which way the contour ran,
      // for the winding count.
      if (direction < 0) std::swap(a, b);
      const double dx = static_cast<double>(b.x) - a.x;
      const double dy = static_cast<double>(b.y) - a.y;
      edges.push_back({a.x, a.y, b.y, dx / dy, direction});
    }
  }
  // This order lets the sweep admit edges with a single advancing index.
  std::sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.y0 < r.y0; });
  return edges;
}

// Sums one row's spans without visiting every pixel they cover: area_ holds the partly covered end
// pixels, delta_ the changes in full coverage. A span from 1.25 to 4.5 with weight 1 sets area_[1]
// = 0.75, delta_[2] = 1, delta_[4] = -1 and area_[4] = 0.5, so pixels 1 to 4 come out as 0.75, 1,
// 1, 0.5.
class RowAccumulator {
 public:
  // A span ending at the right border touches index `width`, and clearing runs one entry further,
  // hence two extra entries.
  explicit RowAccumulator(int width)
      : width_(width), area_(width + 2, 0.0f), delta_(width + 2, 0.0f) {}

  void addSpan(float xa, float xb, float weight) {
    const float w = static_cast<float>(width_);
    xa = std::clamp(xa, 0.0f, w);
    xb = std::clamp(xb, 0.0f, w);
    if (xb <= xa) return;
    const int ia = static_cast<int>(xa);
    const int ib = static_cast<int>(xb);
    first_ = std::min(first_, ia);
    last_ = std::max(last_, ib);
    if (ia == ib) {
      area_[ia] += (xb - xa) * weight;
      return;
    }
    area_[ia] += (static_cast<float>(ia + 1) - xa) * weight;
    delta_[ia + 1] += weight;
    delta_[ib] -= weight;
    area_[ib] += (xb - static_cast<float>(ib)) * weight;
  }

  // Writes the row into the mask; only the columns spans touched, the rest stays clear.
  void flush(CoverageMask& mask, int row) {
    float running = 0.0f;
    // last_ can equal width_, which is no column of the mask.
    const int end = std::min(last_, width_ - 1);
    for (int x = first_; x <= end; ++x) {
      running += delta_[x];
      mask(x, row) = std::clamp(running + area_[x], 0.0f, 1.0f);
    }
    if (first_ <= last_) {
      // Only touched entries are cleared, so the cost follows the spans, not the row width; the
      // next row needs both arrays at zero.
      std::fill(area_.begin() + first_, area_.begin() + last_ + 2, 0.0f);
      std::fill(delta_.begin() + first_, delta_.begin() + last_ + 2, 0.0f);
    }
    first_ = width_;
    last_ = -1;
  }

 private:
  int width_;
  int first_ = width_;  // touched columns of the current row
  int last_ = -1;
  std::vector<float> area_;
  std::vector<float> delta_;
};

bool inside(int winding, FillRule rule) {
  // The bit test also works for negative windings: -1 & 1 is 1.
  return rule == FillRule::nonZero ? winding != 0 : (winding & 1) != 0;
}

}  // namespace

CoverageMask::CoverageMask(int width, int height) {
  // Checked before the allocation, where a negative side would turn into a huge size.
  if (width < 0 || height < 0 || width > kMaxImageSide || height > kMaxImageSide) {
    throw RasterError("coverage mask size out of range");
  }
  width_ = width;
  height_ = height;
  values_.assign(static_cast<std::size_t>(width) * height, 0.0f);
}

float CoverageMask::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0.0f;
  return values_[static_cast<std::size_t>(y) * width_ + x];
}

// Like the other two operations, this pairs cells by flat index, so pixels line up only when both
// masks have the same width.
void CoverageMask::unite(const CoverageMask& other) {
  const std::size_t n = std::min(values_.size(), other.values_.size());
  for (std::size_t i = 0; i < n; ++i) values_[i] = std::max(values_[i], other.values_[i]);
}

void CoverageMask::subtract(const CoverageMask& other) {
  const std::size_t n = std::min(values_.size(), other.values_.size());
  // Coverage is scaled by what the other mask leaves free: 0.75 minus 0.5 gives 0.75 * 0.5 =
  // 0.375.
  for (std::size_t i = 0; i < n; ++i) values_[i] *= 1.0f - other.values_[i];
}

void CoverageMask::intersect(const CoverageMask& other) {
  for (std::size_t i = 0; i < values_.size(); ++i) {
    // Cells past the other mask's end count as uncovered and become 0, whereas unite and subtract
    // leave them alone.
    values_[i] *= i < other.values_.size() ? other.values_[i] : 0.0f;
  }
}

bool CoverageMask::anyCovered() const {
  return std::any_of(values_.begin(), values_.end(), [](float v) { return v > 0.0f; });
}

CoverageMask rasterizePolylines(const std::vector<std::vector<Point>>& contours, int width,
                                int height, FillRule rule) {
  CoverageMask mask(width, height);
  if (width == 0 || height == 0) return mask;
  const std::vector<Edge> edges = buildEdges(contours);
  if (edges.empty()) return mask;
  double maxY = 0.0;
  for (const Edge& e : edges) maxY = std::max(maxY, e.y1);
  const double rows = static_cast<double>(height);
  // The first edge has the smallest y0. Clamping happens in double, before the cast, so far-off
  // shapes cannot overflow int; a shape wholly outside gives an empty range.
  const int firstRow = static_cast<int>(std::clamp(std::floor(edges.front().y0), 0.0, rows));
  const int endRow = static_cast<int>(std::clamp(std::ceil(maxY), 0.0, rows));
  // Crossings far left or right only matter through their winding, so they are pinned just
  // outside the row; that keeps every later float-to-int conversion in range.
  const double xLimit = static_cast<double>(width) + 1.0;

  RowAccumulator row(width);
  std::vector<const Edge*> active;
  std::vector<Crossing> crossings;
  std::size_t next = 0;
  constexpr float weight = 1.0f / kSubScanlines;
  for (int y = firstRow; y < endRow; ++y) {
    for (int s = 0; s < kSubScanlines; ++s) {
      // Samples sit mid-strip: row 3 is sampled from 3.03125 to 3.96875.
      const double sy = y + (s + 0.5) / kSubScanlines;
      while (next < edges.size() && edges[next].y0 <= sy) active.push_back(&edges[next++]);
      // An edge covers y0 <= sy < y1, so a vertex lying exactly on a sample line is not counted
      // for both the edge ending there and the one starting there.
      std::erase_if(active, [sy](const Edge* e) { return e->y1 <= sy; });
      crossings.clear();
      for (const Edge* e : active) {
        const double x = std::clamp(e->x0 + (sy - e->y0) * e->dxdy, -1.0, xLimit);
        crossings.push_back({static_cast<float>(x), e->direction});
      }
      std::sort(crossings.begin(), crossings.end(),
                [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
      int winding = 0;
      float spanStart = 0.0f;
      // Spans open and close only where the rule's answer changes. Windings 0, 1, 2, 1, 0 give one
      // span under nonZero, two under even-odd.
      for (const Crossing& c : crossings) {
        const bool wasInside = inside(winding, rule);
        winding += c.direction;
        const bool isInside = inside(winding, rule);
        if (!wasInside && isInside) spanStart = c.x;
        if (wasInside && !isInside) row.addSpan(spanStart, c.x, weight);
      }
    }
    row.flush(mask, y);
  }
  return mask;
}

CoverageMask rasterizePath(const Path& pixelPath, int width, int height, FillRule rule) {
  return rasterizePolylines(pixelPath.flatten(kFlattenTolerance), width, height, rule);
}

}  // namespace qv::raster
