#pragma once
// Grows an anti-aliased coverage bitmap by a radius, for text outlines.

#include <vector>

namespace qv::raster {

// Returns a (w + 2r) x (h + 2r) bitmap where every pixel within `radius` of the shape is
// covered, with a one-pixel soft edge; the input sits at offset (r, r) of the output.
std::vector<unsigned char> dilateCoverage(const std::vector<unsigned char>& coverage, int w, int h,
                                          int radius);

}  // namespace qv::raster
