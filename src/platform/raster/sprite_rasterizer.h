#pragma once
// Turns a sprite description into pixels: each layer's shape becomes an anti-aliased coverage
// mask, is painted with its fill and border, and is composited over the layers below in
// premultiplied floats. The result is deterministic for a given description and size.

#include "platform/raster/image.h"
#include "platform/raster/sprite_desc.h"

namespace qv::raster {

inline constexpr int kMaxSpriteSide = 4096;

// Throws RasterError for a size outside 1..kMaxSpriteSide, an unknown icon or a glyph layer
// whose font is not installed.
Image rasterizeSprite(const SpriteDesc& desc, int widthPx, int heightPx);

}  // namespace qv::raster
