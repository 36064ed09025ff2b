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

glm::vec4 clipBox(const Quad2D& q) {
  if (!q.clip) {
    constexpr float kFar = std::numeric_limits<float>::max();
    return {-kFar, -kFar, kFar, kFar};
  }
  return {q.clip->x, q.clip->y, q.clip->right(), q.clip->bottom()};
}

bool outsideClip(const std::array<glm::vec2, 4>& p, const glm::vec4& clip) {
  if (clip.z <= clip.x || clip.w <= clip.y) return true;
  glm::vec2 lo = p[0];
  glm::vec2 hi = p[0];
  for (const glm::vec2& c : p) {
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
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
    if (!finite(q) || (q.texture.valid() && !(textureKnown && textureKnown(q.texture)))) {
      ++out.invalid;
      continue;
    }
    if (q.dest.width <= 0.0F || q.dest.height <= 0.0F) {
      ++out.culled;
      continue;
    }
    const auto p = corners(q);
    const glm::vec4 clip = clipBox(q);
    if (outsideClip(p, clip)) {
      ++out.culled;
      continue;
    }
    const Rect& uv = q.uv;
    const std::array<glm::vec2, 4> uvs = {glm::vec2(uv.x, uv.y), glm::vec2(uv.right(), uv.y),
                                          glm::vec2(uv.right(), uv.bottom()),
                                          glm::vec2(uv.x, uv.bottom())};
    for (int c = 0; c < 4; ++c)
      out.vertices.push_back({p[c], uvs[c], packColor(q.colors[c]), clip});
    if (out.batches.empty() || out.batches.back().texture != q.texture) {
      out.batches.push_back({q.texture, out.quadCount() - 1, 0});
    }
    ++out.batches.back().quadCount;
  }
}

}  // namespace qv::render
