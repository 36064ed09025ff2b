#include "platform/raster/inner_rim.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace qv::raster {
namespace {

// One pass of the Felzenszwalb-Huttenlocher squared distance transform: replaces f[i] by
// min over j of (i - j)^2 + f[j], using the lower envelope of the parabolas rooted at each j.
void distancePass(std::vector<double>& f, std::vector<double>& out, std::vector<int>& roots,
                  std::vector<double>& bounds) {
  const int n = static_cast<int>(f.size());
  roots.assign(static_cast<std::size_t>(n), 0);
  bounds.assign(static_cast<std::size_t>(n) + 1, 0.0);
  out.resize(f.size());
  int k = 0;
  bounds[0] = -std::numeric_limits<double>::infinity();
  bounds[1] = std::numeric_limits<double>::infinity();
  const auto meet = [&](int q, int p) {
    const auto fq = f[static_cast<std::size_t>(q)], fp = f[static_cast<std::size_t>(p)];
    return ((fq + static_cast<double>(q) * q) - (fp + static_cast<double>(p) * p)) /
           (2.0 * (q - p));
  };
  for (int q = 1; q < n; ++q) {
    double s = meet(q, roots[static_cast<std::size_t>(k)]);
    while (k > 0 && s <= bounds[static_cast<std::size_t>(k)]) {
      --k;
      s = meet(q, roots[static_cast<std::size_t>(k)]);
    }
    ++k;
    roots[static_cast<std::size_t>(k)] = q;
    bounds[static_cast<std::size_t>(k)] = s;
    bounds[static_cast<std::size_t>(k) + 1] = std::numeric_limits<double>::infinity();
  }
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (bounds[static_cast<std::size_t>(k) + 1] < static_cast<double>(q)) ++k;
    const int r = roots[static_cast<std::size_t>(k)];
    out[static_cast<std::size_t>(q)] =
        static_cast<double>(q - r) * (q - r) + f[static_cast<std::size_t>(r)];
  }
  f.swap(out);
}

}  // namespace

CoverageMask innerRim(const CoverageMask& mask, float width) {
  const int w = mask.width();
  const int h = mask.height();
  CoverageMask rim(w, h);
  if (w == 0 || h == 0 || !(width > 0.0f)) return rim;
  // Squared distance of each pixel centre to the nearest mostly-uncovered pixel centre, on a
  // grid with a one-pixel uncovered frame so that the image border counts as an edge.
  const int gw = w + 2;
  const int gh = h + 2;
  // Doubles hold every squared distance exactly; `far` exceeds any of them.
  const double far = 2.0 * (static_cast<double>(gw) * gw + static_cast<double>(gh) * gh);
  std::vector<double> grid(static_cast<std::size_t>(gw) * gh, 0.0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      grid[static_cast<std::size_t>(y + 1) * gw + x + 1] = mask.at(x, y) >= 0.5f ? far : 0.0;
    }
  }
  std::vector<double> line, out, bounds;
  std::vector<int> roots;
  for (int x = 0; x < gw; ++x) {
    line.resize(static_cast<std::size_t>(gh));
    for (int y = 0; y < gh; ++y) line[y] = grid[static_cast<std::size_t>(y) * gw + x];
    distancePass(line, out, roots, bounds);
    for (int y = 0; y < gh; ++y) grid[static_cast<std::size_t>(y) * gw + x] = line[y];
  }
  for (int y = 0; y < gh; ++y) {
    line.assign(grid.begin() + static_cast<std::ptrdiff_t>(y) * gw,
                grid.begin() + static_cast<std::ptrdiff_t>(y + 1) * gw);
    distancePass(line, out, roots, bounds);
    std::copy(line.begin(), line.end(), grid.begin() + static_cast<std::ptrdiff_t>(y) * gw);
  }
  // A covered centre next to an uncovered one lies about half a pixel inside the edge, so a
  // centre distance d means d - 0.5 to the edge; the band keeps pixels up to `width` there,
  // with a one-pixel soft inner rim.
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float m = mask.at(x, y);
      if (m <= 0.0f) continue;
      const auto d =
          static_cast<float>(std::sqrt(grid[static_cast<std::size_t>(y + 1) * gw + x + 1]));
      rim(x, y) = m * std::clamp(width + 1.0f - d, 0.0f, 1.0f);
    }
  }
  return rim;
}

}  // namespace qv::raster
