/*
 * Turns overlay quads into vertices and groups neighbours that can be drawn together. appendQuads
 * first sorts out bad quads and those that cannot be seen, then cuts upright quads to their clip
 * rect here, while rotated ones carry the clip in their vertices. Quads keep the order they came
 * in, and counters in the output record what was left out.
 */
#include "platform/render/quad_batcher.h"

#include <glm/common.hpp>
#include <glm/vec2.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace qv::render {
namespace {

bool finite(const Rect& r) {
  return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) &&
         std::isfinite(r.height);
}

bool finite(const Quad2D& q) {
  if (!finite(q.dest) || !finite(q.uv) || !std::isfinite(q.rotation)) return false;
  if (q.clip && !finite(*q.clip)) return false;
  for (const glm::vec4& c : q.colors) {
    if (!std::isfinite(c.r) || !std::isfinite(c.g) || !std::isfinite(c.b) || !std::isfinite(c.a)) {
      return false;
    }
  }
  return true;
}

// Returns the corners in Corner order, turned about the centre. As y points down, a positive angle
// is clockwise: at a quarter turn the offset (1, 0) becomes (0, 1), from right to below.
std::array<glm::vec2, 4> corners(const Quad2D& q) {
  const Rect& d = q.dest;
  std::array<glm::vec2, 4> p = {glm::vec2(d.x, d.y), glm::vec2(d.right(), d.y),
                                glm::vec2(d.right(), d.bottom()), glm::vec2(d.x, d.bottom())};
  if (q.rotation != 0.0F) {
    const glm::vec2 centre(d.x + d.width * 0.5F, d.y + d.height * 0.5F);
    const float c = std::cos(q.rotation);
    const float s = std::sin(q.rotation);
    for (glm::vec2& corner : p) {
      const glm::vec2 o = corner - centre;
      corner = centre + glm::vec2(o.x * c - o.y * s, o.x * s + o.y * c);
    }
  }
  return p;
}

constexpr float kFar = std::numeric_limits<float>::max();
// A box so large that no finite position falls outside it, so unclipped vertices need no special
// case.
constexpr glm::vec4 kNoClip{-kFar, -kFar, kFar, kFar};

glm::vec4 clipBox(const Quad2D& q) {
  if (!q.clip) return kNoClip;
  // Packed as left, top, right, bottom in x, y, z, w, not as a position and a size.
  return {q.clip->x, q.clip->y, q.clip->right(), q.clip->bottom()};
}

glm::vec4 colourAt(const Quad2D& q, float u, float v) {
  const auto& c = q.colors;
  return glm::mix(glm::mix(c[kTopLeft], c[kTopRight], u),
                  glm::mix(c[kBottomLeft], c[kBottomRight], u), v);
}

// An upright quad cut to its clip rect: the part inside, with its uvs and corner colours
// where the cut falls, and no clip left to test.
Quad2D cutToClip(const Quad2D& q, const glm::vec4& clip) {
  const Rect& d = q.dest;
  const float x0 = std::max(d.x, clip.x);
  const float y0 = std::max(d.y, clip.y);
  const float x1 = std::min(d.right(), clip.z);
  const float y1 = std::min(d.bottom(), clip.w);
  const float u0 = (x0 - d.x) / d.width;
  const float u1 = (x1 - d.x) / d.width;
  const float v0 = (y0 - d.y) / d.height;
  const float v1 = (y1 - d.y) / d.height;
  Quad2D cut = q;
  cut.dest = {x0, y0, x1 - x0, y1 - y0};
  cut.uv = {q.uv.x + q.uv.width * u0, q.uv.y + q.uv.height * v0, q.uv.width * (u1 - u0),
            q.uv.height * (v1 - v0)};
  cut.colors = {colourAt(q, u0, v0), colourAt(q, u1, v0), colourAt(q, u1, v1), colourAt(q, u0, v1)};
  cut.clip.reset();
  return cut;
}

bool outsideClip(const std::array<glm::vec2, 4>& p, const glm::vec4& clip) {
  // A clip with no width or height shows nothing, wherever the quad is.
  if (clip.z <= clip.x || clip.w <= clip.y) return true;
  glm::vec2 lo = p[0];
  glm::vec2 hi = p[0];
  for (const glm::vec2& c : p) {
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  // Works on the bounding box, so a rotated quad may pass although only its box touches the clip;
  // that costs a draw but hides nothing. Merely touching edges count as outside.
  return hi.x <= clip.x || lo.x >= clip.z || hi.y <= clip.y || lo.y >= clip.w;
}

}  // namespace

void OverlayGeometry::clear() {
  vertices.clear();
  batches.clear();
  invalid = 0;
  culled = 0;
}

void appendQuads(std::span<const Quad2D> quads, const std::function<bool(TextureId)>& textureKnown,
                 OverlayGeometry& out) {
  for (const Quad2D& q : quads) {
    // Non-finite values are caught first, since the comparisons below would not behave with NaN.
    // With an empty textureKnown, every textured quad is invalid.
    if (!finite(q) || (q.texture.valid() && !(textureKnown && textureKnown(q.texture)))) {
      ++out.invalid;
      continue;
    }
    if (q.dest.width <= 0.0F || q.dest.height <= 0.0F) {
      ++out.culled;
      continue;
    }
    const glm::vec4 box = clipBox(q);
    if (outsideClip(corners(q), box)) {
      ++out.culled;
      continue;
    }
    const bool upright = q.rotation == 0.0F;
    // The conditional yields a temporary copy, which this reference keeps alive to the end of the
    // loop body.
    const Quad2D& shown = upright && q.clip ? cutToClip(q, box) : q;
    // A cut quad has nothing left to test, so it can share a batch with quads that never had a
    // clip.
    const glm::vec4 clip = upright ? kNoClip : box;
    const bool clipped = !upright && q.clip.has_value();
    const auto p = corners(shown);
    const Rect& uv = shown.uv;
    const std::array<glm::vec2, 4> uvs = {glm::vec2(uv.x, uv.y), glm::vec2(uv.right(), uv.y),
                                          glm::vec2(uv.right(), uv.bottom()),
                                          glm::vec2(uv.x, uv.bottom())};
    for (int c = 0; c < 4; ++c)
      out.vertices.push_back({p[c], uvs[c], packColor(shown.colors[c]), clip});
    // Only the last batch may grow, since joining an earlier one would change what is painted over
    // what. Textures A, B, A make three batches.
    if (out.batches.empty() || out.batches.back().texture != q.texture ||
        out.batches.back().clipped != clipped) {
      // The quad's vertices are already in, so the count minus one is its own index: the third
      // quad starts a batch at 2.
      out.batches.push_back({q.texture, out.quadCount() - 1, 0, clipped});
    }
    ++out.batches.back().quadCount;
  }
}

}  // namespace qv::render
