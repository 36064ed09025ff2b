#pragma once
// The band of a coverage mask within some distance of its edge, for borders of shapes whose
// outline is not known as one curve (icons made of overlapping parts, font glyphs).

#include "platform/raster/coverage_mask.h"

namespace qv::raster {

// Coverage of the mask within `width` px of its edge (the image border counts as edge). Uses
// an exact Euclidean distance transform, so the cost does not grow with the width.
CoverageMask innerRim(const CoverageMask& mask, float width);

}  // namespace qv::raster
