/*
 * Builds triangle meshes for simple shapes in two ways. Solids hand loose polygons to
 * SolidBuilder, which drops the degenerate ones in addFace, then orients the rest and splits them
 * into triangles in finish. Planes and grids have no interior to orient against, so they fill the
 * mesh directly with a fixed winding. Sizes are checked before any geometry is made, and a solid
 * needs all its faces added before finish is called.
 */
#include "platform/render/primitives.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/log/log.h"

namespace qv::render {
namespace {

using Polygon = std::vector<glm::vec3>;

// isfinite is needed as well as the comparison, because infinity is also greater than zero.
bool positive(float v) {
  return std::isfinite(v) && v > 0.0F;
}
bool positive(const glm::vec3& v) {
  return positive(v.x) && positive(v.y) && positive(v.z);
}

// Newell's method: robust for any planar polygon, its length is twice the area.
glm::vec3 newellNormal(const Polygon& poly) {
  glm::vec3 n(0.0F);
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const glm::vec3& a = poly[i];
    // The modulo joins the last corner back to the first, closing the outline.
    const glm::vec3& b = poly[(i + 1) % poly.size()];
    n.x += (a.y - b.y) * (a.z + b.z);
    n.y += (a.z - b.z) * (a.x + b.x);
    n.z += (a.x - b.x) * (a.y + b.y);
  }
  return n;
}

// Texture axes for a face: u horizontal, v downwards on walls (so pictures stand upright),
// and plain x/z on floors and roofs.
glm::vec2 metricUv(const glm::vec3& p, const glm::vec3& normal) {
  const glm::vec3 up(0.0F, 1.0F, 0.0F);
  // For a nearly vertical normal the cross product with up is close to zero and cannot be
  // normalised, so the X axis is used instead.
  const glm::vec3 tangent = std::abs(normal.y) > 0.999F ? glm::vec3(1.0F, 0.0F, 0.0F)
                                                        : glm::normalize(glm::cross(up, normal));
  const glm::vec3 bitangent = glm::cross(normal, tangent);
  // For a wall facing +Z the tangent is +X and the bitangent +Y, so the point (3, 2, 0) gets uv
  // (3, -2): v falls as the wall rises. For a floor facing +Y the bitangent is -Z, so v is simply
  // z.
  return {glm::dot(p, tangent), -glm::dot(p, bitangent)};
}

// Collects convex faces of a convex solid and turns each one to face away from an interior
// point, so every shape gets the same winding without hand-ordering its corners.
class SolidBuilder {
 public:
  // Callers may pass faces that have collapsed, which lets one set of corner formulas serve both
  // bevelled and sharp shapes. The corners must go round the outline in order, in either
  // direction, and the face must be flat and convex.
  void addFace(Polygon poly) {
    // std::unique compares neighbours only, so a last corner equal to the first survives it and is
    // removed by the next statement.
    poly.erase(std::unique(poly.begin(), poly.end(),
                           [](const glm::vec3& a, const glm::vec3& b) {
                             return glm::distance(a, b) < 1e-6F;
                           }),
               poly.end());
    if (poly.size() > 2 && glm::distance(poly.front(), poly.back()) < 1e-6F) poly.pop_back();
    // Two remaining corners, or three in a line, have no usable normal, and normalising it in emit
    // would divide by zero.
    if (poly.size() < 3 || glm::length(newellNormal(poly)) < 1e-8F) return;  // bevel of zero
    faces_.push_back(std::move(poly));
  }

  MeshData finish() const {
    // The average of all face corners lies inside a closed convex solid. It need not be the exact
    // centre, only on the inner side of every face.
    glm::vec3 interior(0.0F);
    std::size_t count = 0;
    for (const Polygon& f : faces_) {
      for (const glm::vec3& p : f) interior += p;
      count += f.size();
    }
    if (count > 0) interior /= static_cast<float>(count);
    MeshData mesh;
    // Each face is copied because it may be reversed, while the stored faces stay as they were
    // added.
    for (Polygon f : faces_) {
      glm::vec3 centroid(0.0F);
      for (const glm::vec3& p : f) centroid += p;
      centroid /= static_cast<float>(f.size());
      // A normal pointing towards the interior means the corners run clockwise seen from outside;
      // reversing them flips the normal and the triangle winding together.
      if (glm::dot(newellNormal(f), centroid - interior) < 0.0F) std::reverse(f.begin(), f.end());
      emit(mesh, f);
    }
    return mesh;
  }

  // Appends one face with its own vertices, all sharing one normal, so no shading is blended
  // across edges. The corners must already be in their final order.
  static void emit(MeshData& mesh, const Polygon& face) {
    const glm::vec3 normal = glm::normalize(newellNormal(face));
    const auto base = static_cast<std::uint32_t>(mesh.positions.size());
    for (const glm::vec3& p : face) {
      mesh.positions.push_back(p);
      mesh.normals.push_back(normal);
      mesh.uvs.push_back(metricUv(p, normal));
    }
    // A fan from the first corner, which only works for convex faces. Four corners give (0, 1, 2)
    // and (0, 2, 3), always two triangles fewer than corners.
    for (std::uint32_t i = 1; i + 1 < face.size(); ++i) {
      mesh.indices.insert(mesh.indices.end(), {base, base + i, base + i + 1});
    }
  }

 private:
  std::vector<Polygon> faces_;
};

// Places three values by axis index, so the box code can describe one side and reuse it for X, Y
// and Z. The three indices must be different and within 0..2.
glm::vec3 onAxes(int a, float va, int b, float vb, int c, float vc) {
  glm::vec3 p(0.0F);
  p[a] = va;
  p[b] = vb;
  p[c] = vc;
  return p;
}

// The first point is not repeated at the end; callers wrap round with a modulo.
std::vector<glm::vec2> ring(float radius, int segments) {
  std::vector<glm::vec2> points;
  for (int k = 0; k < segments; ++k) {
    const float angle = glm::two_pi<float>() * static_cast<float>(k) / static_cast<float>(segments);
    points.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
  }
  return points;
}

bool checkRound(const char* shape, float radius, float height, int segments) {
  if (positive(radius) && positive(height) && segments >= 3 && segments <= 4096) return true;
  log::errorf("{}: radius {} and height {} must be positive and segments {} in 3..4096", shape,
              radius, height, segments);
  return false;
}

}  // namespace

MeshData makeRoundedBox(const glm::vec3& size, float bevel) {
  if (!positive(size) || !std::isfinite(bevel) || bevel < 0.0F) {
    log::errorf("box: size ({}, {}, {}) must be positive and bevel {} not negative", size.x, size.y,
                size.z, bevel);
    return {};
  }
  const glm::vec3 h = size * 0.5F;
  // Staying under half the smallest side keeps the inner rectangle from vanishing or turning
  // inside out. A unit cube with a bevel of 2 gets 0.49, which leaves 0.01 for each half extent of
  // the flat part.
  const float b = std::min(bevel, 0.49F * std::min({size.x, size.y, size.z}));
  const glm::vec3 in = h - glm::vec3(b);
  SolidBuilder solid;
  for (int a = 0; a < 3; ++a) {
    // u and v are the other two axes in cyclic order. Pairing each axis only with the next one
    // visits every edge once: 3 axis pairs times 4 sign pairs make 12 strips.
    const int u = (a + 1) % 3;
    const int v = (a + 2) % 3;
    for (float s : {-1.0F, 1.0F}) {
      solid.addFace(
          {onAxes(a, s * h[a], u, -in[u], v, -in[v]), onAxes(a, s * h[a], u, in[u], v, -in[v]),
           onAxes(a, s * h[a], u, in[u], v, in[v]), onAxes(a, s * h[a], u, -in[u], v, in[v])});
      // The bevel strip between this face and the next axis' face, along axis v.
      for (float t : {-1.0F, 1.0F}) {
        // With a bevel of zero the inner and outer extents are equal, so this strip shrinks to a
        // line and addFace drops it.
        solid.addFace({onAxes(a, s * h[a], u, t * in[u], v, -in[v]),
                       onAxes(a, s * h[a], u, t * in[u], v, in[v]),
                       onAxes(a, s * in[a], u, t * h[u], v, in[v]),
                       onAxes(a, s * in[a], u, t * h[u], v, -in[v])});
      }
    }
  }
  for (float sx : {-1.0F, 1.0F}) {
    for (float sy : {-1.0F, 1.0F}) {
      for (float sz : {-1.0F, 1.0F}) {
        const glm::vec3 s(sx, sy, sz);
        // One triangle closes each of the eight corners. A bevelled box ends up with 26 faces and
        // 44 triangles; with no bevel only the 6 sides and 12 triangles remain.
        solid.addFace({s * glm::vec3(h.x, in.y, in.z), s * glm::vec3(in.x, h.y, in.z),
                       s * glm::vec3(in.x, in.y, h.z)});
      }
    }
  }
  return solid.finish();
}

MeshData makeBox(const glm::vec3& size) {
  return makeRoundedBox(size, 0.0F);
}

MeshData makeCylinder(float radius, float height, int segments) {
  if (!checkRound("cylinder", radius, height, segments)) return {};
  const float y = height * 0.5F;
  const auto points = ring(radius, segments);
  SolidBuilder solid;
  Polygon top;
  Polygon bottom;
  for (std::size_t k = 0; k < points.size(); ++k) {
    const glm::vec2 a = points[k];
    const glm::vec2 b = points[(k + 1) % points.size()];
    // Each side is a flat quad with its own normal, so the facets stay visible. With 8 segments
    // the sides and two caps come to 48 vertices and 28 triangles.
    solid.addFace({{a.x, -y, a.y}, {b.x, -y, b.y}, {b.x, y, b.y}, {a.x, y, a.y}});
    top.emplace_back(a.x, y, a.y);
    bottom.emplace_back(a.x, -y, a.y);
  }
  solid.addFace(top);
  solid.addFace(bottom);
  return solid.finish();
}

MeshData makeCone(float radius, float height, int segments) {
  if (!checkRound("cone", radius, height, segments)) return {};
  const float y = height * 0.5F;
  const auto points = ring(radius, segments);
  SolidBuilder solid;
  Polygon base;
  for (std::size_t k = 0; k < points.size(); ++k) {
    const glm::vec2 a = points[k];
    const glm::vec2 b = points[(k + 1) % points.size()];
    // Every side has its own copy of the apex, since each needs a different normal there.
    solid.addFace({{a.x, -y, a.y}, {b.x, -y, b.y}, {0.0F, y, 0.0F}});
    base.emplace_back(a.x, -y, a.y);
  }
  solid.addFace(base);
  return solid.finish();
}

MeshData makePlane(float width, float depth, const glm::vec2& uvRepeat) {
  if (!positive(width) || !positive(depth) || !std::isfinite(uvRepeat.x) ||
      !std::isfinite(uvRepeat.y)) {
    log::errorf("plane: size {}x{} must be positive and uv repeat finite", width, depth);
    return {};
  }
  const float x = width * 0.5F;
  const float z = depth * 0.5F;
  MeshData mesh;
  // This order runs counter-clockwise seen from above. SolidBuilder could not decide it: for a
  // single face the interior point would be the face's own centre.
  mesh.positions = {{-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z}};
  mesh.normals.assign(4, glm::vec3(0.0F, 1.0F, 0.0F));
  mesh.uvs = {{0, 0}, {0, uvRepeat.y}, {uvRepeat.x, uvRepeat.y}, {uvRepeat.x, 0}};
  mesh.indices = {0, 1, 2, 0, 2, 3};
  return mesh;
}

MeshData makePlane(float width, float depth) {
  // Repeating once per metre means a uv of 1 equals one metre, as on the solids.
  return makePlane(width, depth, {width, depth});
}

MeshData makeGrid(float width, float depth, float cell) {
  constexpr int kMaxCells = 64;  // along each side: a few thousand corners at most
  if (!positive(width) || !positive(depth) || !positive(cell)) {
    log::errorf("grid: size {}x{} and cell {} must be positive", width, depth, cell);
    return {};
  }
  // Rounding up keeps cells no larger than asked until the cap is reached: a width of 10 with
  // cells of 3 gives 4 cells of 2.5. At the cap the cells grow instead, so a width of 200 with
  // cells of 1 gives 64 cells of 3.125.
  const int nx = std::clamp(static_cast<int>(std::ceil(width / cell)), 1, kMaxCells);
  const int nz = std::clamp(static_cast<int>(std::ceil(depth / cell)), 1, kMaxCells);
  MeshData mesh;
  for (int i = 0; i <= nx; ++i) {
    for (int k = 0; k <= nz; ++k) {
      const float u = width * static_cast<float>(i) / static_cast<float>(nx);
      const float v = depth * static_cast<float>(k) / static_cast<float>(nz);
      mesh.positions.emplace_back(u - width * 0.5F, 0.0F, v - depth * 0.5F);
      mesh.uvs.emplace_back(u, v);
    }
  }
  mesh.normals.assign(mesh.positions.size(), glm::vec3(0.0F, 1.0F, 0.0F));
  // Matches the order the vertices were pushed in, with k running fastest. With nz = 4, corner (2,
  // 3) is vertex 2 * 5 + 3 = 13.
  const auto corner = [nz](int i, int k) { return static_cast<std::uint32_t>(i * (nz + 1) + k); };
  for (int i = 0; i < nx; ++i) {
    for (int k = 0; k < nz; ++k) {
      mesh.indices.insert(mesh.indices.end(),
                          {corner(i, k), corner(i, k + 1), corner(i + 1, k + 1), corner(i, k),
                           corner(i + 1, k + 1), corner(i + 1, k)});
    }
  }
  return mesh;
}

MeshData makeRamp(float width, float length, float lowHeight, float highHeight) {
  if (!positive(width) || !positive(length) || !positive(highHeight) || !std::isfinite(lowHeight) ||
      lowHeight < 0.0F || lowHeight > highHeight) {
    log::errorf("ramp: width {}, length {} and high end {} must be positive, low end {} in 0..high",
                width, length, highHeight, lowHeight);
    return {};
  }
  const float x = width * 0.5F;
  const float z = length * 0.5F;
  const float bottom = -highHeight * 0.5F;
  const float top = highHeight * 0.5F;
  // Heights are measured from the base, not from the centre: a low end of 0.5 and a high end of 2
  // give a bottom of -1, a lip of -0.5 and a top of 1.
  const float lip = bottom + lowHeight;
  SolidBuilder solid;
  for (float s : {-x, x}) {
    // With a low end of zero the last corner meets the first and addFace leaves a triangle.
    solid.addFace({{s, bottom, -z}, {s, bottom, z}, {s, top, z}, {s, lip, -z}});
  }
  solid.addFace({{-x, bottom, -z}, {x, bottom, -z}, {x, bottom, z}, {-x, bottom, z}});
  solid.addFace({{-x, lip, -z}, {x, lip, -z}, {x, top, z}, {-x, top, z}});
  solid.addFace({{-x, bottom, z}, {x, bottom, z}, {x, top, z}, {-x, top, z}});
  // This low end wall has no area when the lip sits on the base, and is then dropped.
  solid.addFace({{-x, bottom, -z}, {x, bottom, -z}, {x, lip, -z}, {-x, lip, -z}});
  return solid.finish();
}

MeshData makeWedge(const glm::vec3& size) {
  if (!positive(size)) {
    log::errorf("wedge: size ({}, {}, {}) must be positive", size.x, size.y, size.z);
    return {};
  }
  const glm::vec3 h = size * 0.5F;
  SolidBuilder solid;
  // The two gable triangles; the base and the two slopes that meet at x = 0 follow.
  for (float s : {-h.z, h.z}) solid.addFace({{-h.x, -h.y, s}, {h.x, -h.y, s}, {0, h.y, s}});
  solid.addFace({{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}});
  solid.addFace({{-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {0, h.y, h.z}, {0, h.y, -h.z}});
  solid.addFace({{h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {0, h.y, h.z}, {0, h.y, -h.z}});
  return solid.finish();
}

}  // namespace qv::render
