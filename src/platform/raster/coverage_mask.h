#pragma once
// Anti-aliased scan conversion of outlines into per-pixel coverage.
//
// Each pixel row is sampled on 16 sub-scanlines; along each sub-scanline the covered spans are
// accumulated with exact fractional x coverage. That gives smooth edges in every direction,
// supports both fill rules and is fully deterministic (no random sample patterns).

#include <vector>

#include "platform/raster/geometry.h"
#include "platform/raster/path.h"

namespace qv::raster {

class CoverageMask {
 public:
  CoverageMask() = default;
  CoverageMask(int width, int height);

  [[nodiscard]] int width() const { return width_; }
  [[nodiscard]] int height() const { return height_; }
  // Coverage 0..1; outside the mask reads 0.
  [[nodiscard]] float at(int x, int y) const;
  [[nodiscard]] float& operator()(int x, int y) {
    return values_[static_cast<std::size_t>(y) * width_ + x];
  }
  [[nodiscard]] const std::vector<float>& values() const { return values_; }

  // Boolean-like combinations used by icons (union, cut) and borders (intersection).
  void unite(const CoverageMask& other);
  void subtract(const CoverageMask& other);
  void intersect(const CoverageMask& other);
  [[nodiscard]] bool anyCovered() const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<float> values_;
};

// Coordinates are in pixels of a width x height target; pixel (0,0) spans [0,1)x[0,1).
CoverageMask rasterizePolylines(const std::vector<std::vector<Point>>& contours, int width,
                                int height, FillRule rule);
CoverageMask rasterizePath(const Path& pixelPath, int width, int height, FillRule rule);

}  // namespace qv::raster
