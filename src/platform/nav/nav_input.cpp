/*
 * Checks the navigation input and flattens it into one triangle list. validateInput() has to pass
 * before gatherTriangles() runs, because the latter copies indices and narrows sizes to 32 bits
 * without checking them. Boxes become eight shared corners and twelve outward-facing triangles,
 * and the raw triangles follow with their indices shifted. boxCorners() sets the corner numbering
 * that the face table, the triangles and the footprint rely on.
 */
#include <glm/common.hpp>

#include "platform/nav/nav_input.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include <cmath>
#include <cstddef>

namespace qv::nav {
namespace {

// Recast takes triangle and vertex counts as int; well past anything a level needs.
constexpr std::size_t kMaxTriangles = std::size_t{1} << 24;

// Corner loops of the six faces, each with the local outward axis it faces.
struct Face {
  // Indices into boxCorners(), in order around the face, so that cutting from the first to the
  // third corner gives two triangles that cover it. The loop may run either way round;
  // appendBoxTriangles() settles the winding.
  std::array<int, 4> corners;
  glm::vec3 outward;
};
// The corners of a face share one bit of their index: 0, 2, 6 and 4 have bit 0 clear, so they lie
// on local -x.
constexpr std::array<Face, 6> kFaces{{
    {{0, 2, 6, 4}, {-1, 0, 0}},
    {{1, 3, 7, 5}, {1, 0, 0}},
    {{0, 1, 5, 4}, {0, -1, 0}},
    {{2, 3, 7, 6}, {0, 1, 0}},
    {{0, 1, 3, 2}, {0, 0, -1}},
    {{4, 5, 7, 6}, {0, 0, 1}},
}};

bool finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

std::string describe(const glm::vec3& v) {
  return fmt::format("({}, {}, {})", v.x, v.y, v.z);
}

std::string validateBox(const NavBox& box, std::size_t index) {
  if (!finite(box.centre)) {
    return fmt::format("box {}: centre {} is not finite", index, describe(box.centre));
  }
  const glm::vec3& h = box.halfExtents;
  if (!finite(h) || h.x < 0.0f || h.y < 0.0f || h.z < 0.0f) {
    return fmt::format("box {}: half extents {} must be finite and not negative", index,
                       describe(h));
  }
  const glm::quat& q = box.rotation;
  // The length need not be 1, as boxCorners() normalizes the rotation, but a length near zero
  // gives no direction to normalize.
  const float length = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
  if (!std::isfinite(length) || length < 1e-6f) {
    return fmt::format("box {}: rotation ({}, {}, {}, {}) is not a usable quaternion", index, q.w,
                       q.x, q.y, q.z);
  }
  return {};
}

std::string validateTriangles(const NavTriangles& tris) {
  if (tris.indices.size() % 3 != 0) {
    return fmt::format("raw triangles: {} indices is not a whole number of triangles",
                       tris.indices.size());
  }
  if (tris.indices.size() / 3 > kMaxTriangles) {
    return fmt::format("raw triangles: {} triangles is more than the {} the build takes",
                       tris.indices.size() / 3, kMaxTriangles);
  }
  // Three vertices per triangle is the most that triangles sharing none can use.
  if (tris.vertices.size() > 3 * kMaxTriangles) {
    return fmt::format("raw triangles: {} vertices is more than the build takes",
                       tris.vertices.size());
  }
  for (std::size_t i = 0; i < tris.indices.size(); ++i) {
    if (tris.indices[i] >= tris.vertices.size()) {
      return fmt::format("raw triangle {} uses vertex {} but there are only {} vertices", i / 3,
                         tris.indices[i], tris.vertices.size());
    }
  }
  for (std::size_t i = 0; i < tris.vertices.size(); ++i) {
    if (!finite(tris.vertices[i])) {
      return fmt::format("raw vertex {} {} is not finite", i, describe(tris.vertices[i]));
    }
  }
  return {};
}

}  // namespace

NavBox NavBox::fromCylinder(const glm::vec3& centre, float radius, float halfHeight,
                            const glm::quat& rotation) {
  return NavBox{centre, {radius, halfHeight, radius}, rotation};
}

NavBox NavBox::fromSphere(const glm::vec3& centre, float radius) {
  return NavBox{centre, glm::vec3(radius), glm::quat(1.0f, 0.0f, 0.0f, 0.0f)};
}

std::array<glm::vec3, 8> boxCorners(const NavBox& box) {
  const glm::quat rotation = glm::normalize(box.rotation);
  std::array<glm::vec3, 8> corners{};
  for (int i = 0; i < 8; ++i) {
    // Index 5 has bits 0 and 2 set, so half extents (1, 2, 3) give the local corner (1, -2, 3)
    // before rotation.
    const glm::vec3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
    corners[static_cast<std::size_t>(i)] = box.centre + rotation * (sign * box.halfExtents);
  }
  return corners;
}

NavArea footprintOf(const NavBox& box) {
  const auto corners = boxCorners(box);
  // Starts from a real corner, because starting from zero would stretch the area to the world
  // origin. The result is axis-aligned: a 2 by 2 box turned 45 degrees about y gets a footprint
  // about 2.83 wide.
  NavArea area{{corners[0].x, corners[0].z}, {corners[0].x, corners[0].z}};
  for (const glm::vec3& c : corners) {
    area.min = glm::min(area.min, glm::vec2(c.x, c.z));
    area.max = glm::max(area.max, glm::vec2(c.x, c.z));
  }
  return area;
}

void appendBoxTriangles(const NavBox& box, NavTriangles& out) {
  const auto corners = boxCorners(box);
  // Taken before the corners are appended, so that it points at this box's first vertex.
  const auto base = static_cast<std::uint32_t>(out.vertices.size());
  out.vertices.insert(out.vertices.end(), corners.begin(), corners.end());
  const glm::quat rotation = glm::normalize(box.rotation);
  for (const Face& face : kFaces) {
    const glm::vec3 outward = rotation * face.outward;
    const auto& c = face.corners;
    for (const auto& tri : {std::array<int, 3>{c[0], c[1], c[2]}, {c[0], c[2], c[3]}}) {
      const glm::vec3& a = corners[static_cast<std::size_t>(tri[0])];
      const glm::vec3& b = corners[static_cast<std::size_t>(tri[1])];
      const glm::vec3& d = corners[static_cast<std::size_t>(tri[2])];
      // Swapping the last two corners reverses the winding. For the -x face, corners 0, 2, 6 have
      // a normal toward +x, so they are stored as 0, 6, 2. Triangles without area give 0 and keep
      // their order.
      const bool facesOut = glm::dot(glm::cross(b - a, d - a), outward) >= 0.0f;
      const int second = facesOut ? tri[1] : tri[2];
      const int third = facesOut ? tri[2] : tri[1];
      out.indices.push_back(base + static_cast<std::uint32_t>(tri[0]));
      out.indices.push_back(base + static_cast<std::uint32_t>(second));
      out.indices.push_back(base + static_cast<std::uint32_t>(third));
    }
  }
}

std::string validateInput(const NavInput& input) {
  if (input.boxes.empty() && input.triangles.indices.empty()) {
    return "navigation input is empty: no boxes and no triangles";
  }
  // A box yields 12 triangles, so this keeps the triangles made from boxes within the same limit
  // as the raw ones.
  if (input.boxes.size() > kMaxTriangles / 12) {
    return fmt::format("{} boxes is more than the build takes", input.boxes.size());
  }
  for (std::size_t i = 0; i < input.boxes.size(); ++i) {
    if (std::string problem = validateBox(input.boxes[i], i); !problem.empty()) return problem;
  }
  return validateTriangles(input.triangles);
}

NavTriangles gatherTriangles(const NavInput& input) {
  NavTriangles soup;
  soup.vertices.reserve(input.boxes.size() * 8 + input.triangles.vertices.size());
  soup.indices.reserve(input.boxes.size() * 36 + input.triangles.indices.size());
  for (const NavBox& box : input.boxes) appendBoxTriangles(box, soup);
  // Raw indices count from the first raw vertex, which now sits behind the box corners: after two
  // boxes, raw index 0 becomes 16.
  const auto base = static_cast<std::uint32_t>(soup.vertices.size());
  soup.vertices.insert(soup.vertices.end(), input.triangles.vertices.begin(),
                       input.triangles.vertices.end());
  for (std::uint32_t index : input.triangles.indices) soup.indices.push_back(base + index);
  return soup;
}

}  // namespace qv::nav
