#pragma once
// Turns the UI's quads into overlay vertices. Consecutive quads with the same texture share a
// draw; a texture change starts a new one, so the UI's painter's order is kept exactly.
// Upright quads are cut to their clip rect here, so their pixels need no clip test; only
// rotated quads carry their clip rect to the pixels (and draw apart from the rest).

#include <functional>
#include <span>
#include <vector>

#include "platform/render/quad2d.h"
#include "platform/render/vertex_format.h"

namespace qv::render {

struct OverlayBatch {
  TextureId texture;
  std::uint32_t firstQuad = 0;
  std::uint32_t quadCount = 0;
  bool clipped = false;  // its quads test their clip rect per pixel
};

struct OverlayGeometry {
  std::vector<OverlayVertex>
      vertices;  // four per quad: top-left, top-right, bottom-right, bottom-left
  std::vector<OverlayBatch> batches;
  std::uint32_t invalid = 0;  // non-finite numbers, unknown textures
  std::uint32_t culled = 0;   // empty, or entirely outside the clip rect

  void clear();
  [[nodiscard]] std::uint32_t quadCount() const {
    return static_cast<std::uint32_t>(vertices.size() / 4);
  }
};

// Appends to `out`, continuing its last batch when the texture matches. `textureKnown` says
// whether a non-zero texture id may be drawn; quads with unknown textures are dropped.
void appendQuads(std::span<const Quad2D> quads, const std::function<bool(TextureId)>& textureKnown,
                 OverlayGeometry& out);

}  // namespace qv::render
