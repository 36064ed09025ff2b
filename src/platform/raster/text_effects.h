#pragma once
// Readable text over the 3D scene: fill, outline and drop shadow as coloured quads, drawn in
// order. The outline uses the atlas' dilated glyph copies (see glyph_atlas.h); the shadow is
// the outlined (or plain) silhouette again, offset and tinted. The same draw list renders on
// the GPU (one textured, tinted quad each) or into an Image with drawText().

#include <vector>

#include "platform/raster/colour.h"
#include "platform/raster/geometry.h"
#include "platform/raster/image.h"
#include "platform/raster/text_layout.h"

namespace qv::raster {

struct TextStyle {
  Rgba colour{255, 255, 255, 255};
  bool outline = false;  // needs an atlas made with outlinePx > 0; ignored otherwise
  Rgba outlineColour{0, 0, 0, 255};
  bool shadow = false;
  Rgba shadowColour{0, 0, 0, 128};
  Point shadowOffset{2, 2};  // pixels, y down
};

// One quad: multiply the atlas coverage at `uv` by `colour` and blend it over `dst`.
struct TintedQuad {
  Rect dst;
  Rect uv;
  Rgba colour;
};

// Back-to-front quads (shadows, then outlines, then fills), offset by `origin`.
std::vector<TintedQuad> textDrawList(const TextLayout& layout, const TextStyle& style,
                                     Point origin = {});

// Draws the draw list into `target` with the box's top-left at `origin`, sampling the atlas
// bilinearly. Used for baked labels, previews and tests.
void drawText(Image& target, const GlyphAtlas& atlas, const TextLayout& layout,
              const TextStyle& style, Point origin = {});

}  // namespace qv::raster
