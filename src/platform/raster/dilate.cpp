#include "platform/raster/dilate.h"

#include <algorithm>
#include <cmath>

namespace qv::raster {

std::vector<unsigned char> dilateCoverage(const std::vector<unsigned char>& coverage, int w, int h,
                                          int radius) {
  const int r = std::max(radius, 0);
  const int ow = w + 2 * r;
  const int oh = h + 2 * r;
  std::vector<unsigned char> out(static_cast<std::size_t>(ow) * oh, 0);
  if (w <= 0 || h <= 0 || coverage.size() < static_cast<std::size_t>(w) * h) return out;

  // Disc kernel with a soft rim. A covered pixel centre lies half a pixel inside the shape's
  // edge, so an offset of d pixel centres reaches about d - 0.5 past that edge: the tap keeps
  // clamp(r + 1 - d) of the coverage it carries, which anti-aliases the outline's outer edge.
  struct Tap {
    int dx, dy;
    float weight;
  };
  std::vector<Tap> taps;
  const int reach = r + 1;
  for (int dy = -reach; dy <= reach; ++dy) {
    for (int dx = -reach; dx <= reach; ++dx) {
      const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
      const float weight = std::clamp(static_cast<float>(r) + 1.0f - d, 0.0f, 1.0f);
      if (weight > 0.0f) taps.push_back({dx, dy, weight});
    }
  }
  for (int y = 0; y < oh; ++y) {
    for (int x = 0; x < ow; ++x) {
      float best = 0.0f;
      for (const Tap& t : taps) {
        const int sx = x - r + t.dx;
        const int sy = y - r + t.dy;
        if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
        best = std::max(
            best, static_cast<float>(coverage[static_cast<std::size_t>(sy) * w + sx]) * t.weight);
      }
      out[static_cast<std::size_t>(y) * ow + x] = static_cast<unsigned char>(std::lround(best));
    }
  }
  return out;
}

}  // namespace qv::raster
