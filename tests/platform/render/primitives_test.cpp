/*
 * Checks the generated primitive meshes by geometry and not by stored vertex lists. A table of
 * shapes, each with its expected bounds, volume and face count, feeds a parameterised suite that
 * tests validity, normals, winding, closed edges and volume. The separate tests after it cover uv
 * layout, the grid, refused sizes and an oversized bevel. Corners are duplicated between faces for
 * flat shading, so tests that need to know which corners coincide compare rounded positions
 * instead of indices.
 */
#include "platform/render/primitives.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "platform/log/log.h"

namespace qv::render {
namespace {

// One row of the table. make is a function so that the mesh is built inside the test that uses it;
// the remaining fields are worked out from the shape's dimensions, independently of the mesh.
struct ShapeCase {
  std::string name;
  std::function<MeshData()> make;
  bool closed;  // a solid: every edge shared by two faces, positive volume
  glm::vec3 boundsMin;
  glm::vec3 boundsMax;
  float volume;       // ignored for open shapes
  std::size_t faces;  // distinct face normals (flat shading: one per face)
};

// Area of a regular polygon with corners at distance r: n triangles from the centre, each 0.5 * r
// * r * sin(2 pi / n). For 12 sides and r = 1 that is 0.5 * 12 * 0.5 = 3, less than the circle's
// 3.14, so the volumes match the flat-sided mesh and not the ideal round solid.
float polygonArea(int n, float r) {
  return 0.5F * static_cast<float>(n) * r * r *
         std::sin(glm::two_pi<float>() / static_cast<float>(n));
}

std::vector<ShapeCase> shapes() {
  // The side counts of the cylinder and cone are multiples of 4, so corners can lie on both the x
  // and z axes and the bounds reach the full radius. Their face counts are the sides plus the
  // caps: 12 + 2 and 8 + 1. The sharp ramp has one face fewer than the ramp because its low end
  // has no height.
  return {
      {"box",
       [] {
         return makeBox({2, 1, 4});
       },
       true,
       {-1, -0.5F, -2},
       {1, 0.5F, 2},
       8.0F,
       6},
      {"rounded box",
       [] {
         // The bevel is a flat cut, so there are 6 sides, 12 edge strips and 8 corner triangles:
         // 26 faces. Each strip is 2 - 2 * 0.25 = 1.5 long. The volume is 8 - 0.5625 - 0.1042,
         // about 7.333.
         return makeRoundedBox({2, 2, 2}, 0.25F);
       },
       true,
       {-1, -1, -1},
       {1, 1, 1},
       // Twelve edge prisms cut off, and at each corner all of a b^3 cube but a tetrahedron.
       8.0F - 12 * 1.5F * 0.25F * 0.25F * 0.5F - 8 * (0.25F * 0.25F * 0.25F) * 5.0F / 6.0F,
       26},
      {"cylinder",
       [] { return makeCylinder(1.0F, 2.0F, 12); },
       true,
       {-1, -1, -1},
       {1, 1, 1},
       polygonArea(12, 1.0F) * 2.0F,
       14},
      {"cone",
       [] { return makeCone(1.0F, 3.0F, 8); },
       true,
       {-1, -1.5F, -1},
       {1, 1.5F, 1},
       polygonArea(8, 1.0F) * 3.0F / 3.0F,
       9},
      {"plane",
       [] {
         // The last argument is the uv repeat, which must not affect the bounds or the normal.
         return makePlane(4.0F, 2.0F, {2, 1});
       },
       false,
       {-2, 0, -1},
       {2, 0, 1},
       0,
       1},
      {"ramp",
       [] { return makeRamp(2.0F, 4.0F, 0.5F, 1.5F); },
       true,
       {-1, -0.75F, -2},
       {1, 0.75F, 2},
       2.0F * 4.0F * (0.5F + 1.5F) * 0.5F,
       6},
      {"sharp ramp",
       [] { return makeRamp(2.0F, 4.0F, 0.0F, 1.0F); },
       true,
       {-1, -0.5F, -2},
       {1, 0.5F, 2},
       2.0F * 4.0F * 0.5F,
       5},
      {"wedge",
       [] {
         // Half of the 2 x 1 x 3 box, so a volume of 3, with two triangular ends and three
         // rectangles.
         return makeWedge({2, 1, 3});
       },
       true,
       {-1, -0.5F, -1.5F},
       {1, 0.5F, 1.5F},
       2.0F * 1.0F * 0.5F * 3.0F,
       5},
  };
}

class PrimitiveShapes : public ::testing::TestWithParam<ShapeCase> {};

using Key = std::tuple<long, long, long>;
// Rounds to a ten-thousandth so that corners computed separately for neighbouring faces get equal
// keys despite float error. It also folds -0 and 0 together.
Key quantise(const glm::vec3& p) {
  return {std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)};
}

TEST_P(PrimitiveShapes, ArraysMatchAndIndicesAreInRange) {
  const MeshData mesh = GetParam().make();
  EXPECT_EQ(describeMeshProblem(mesh), "");
  EXPECT_GT(mesh.triangleCount(), 0U);
}

TEST_P(PrimitiveShapes, NormalsAreUnitAndAgreeWithCounterClockwiseWinding) {
  const MeshData mesh = GetParam().make();
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const auto i0 = mesh.indices[t];
    const auto i1 = mesh.indices[t + 1];
    const auto i2 = mesh.indices[t + 2];
    const glm::vec3 geometric = glm::cross(mesh.positions[i1] - mesh.positions[i0],
                                           mesh.positions[i2] - mesh.positions[i0]);
    // Has to stop the test before the normalise below, which would divide by zero on a triangle
    // without area.
    ASSERT_GT(glm::length(geometric), 1e-7F) << "degenerate triangle " << t / 3;
    for (auto i : {i0, i1, i2}) {
      EXPECT_NEAR(glm::length(mesh.normals[i]), 1.0F, 1e-5F);
      // Flat shading: each corner carries exactly the face's normal.
      EXPECT_GT(glm::dot(glm::normalize(geometric), mesh.normals[i]), 0.9999F)
          << "triangle " << t / 3;
    }
  }
}

TEST_P(PrimitiveShapes, FacesPointAwayFromTheInside) {
  const MeshData mesh = GetParam().make();
  if (!GetParam().closed) {
    // An open surface has no inside, so it is only required to face up.
    for (const glm::vec3& n : mesh.normals) EXPECT_GT(n.y, 0.999F);
    return;
  }
  // The origin is inside every solid except where it lies on a face (sharp ramp's slope);
  // a point nudged down stays inside all of them.
  const glm::vec3 inside(0.0F, -0.1F, 0.0F);
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const glm::vec3 centroid =
        (mesh.positions[mesh.indices[t]] + mesh.positions[mesh.indices[t + 1]] +
         mesh.positions[mesh.indices[t + 2]]) /
        3.0F;
    // This holds for every face because the solids are convex: an inside point lies behind the
    // plane of each face, so the direction from it to the face's centre agrees with an outward
    // normal.
    EXPECT_GT(glm::dot(mesh.normals[mesh.indices[t]], centroid - inside), 0.0F)
        << "triangle " << t / 3;
  }
}

TEST_P(PrimitiveShapes, EdgesPairUpExceptAnOpenSurfacesRim) {
  const MeshData mesh = GetParam().make();
  // Counts directed edges, so a to b and b to a are separate entries.
  std::map<std::pair<Key, Key>, int> edges;
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    for (int e = 0; e < 3; ++e) {
      const Key a = quantise(mesh.positions[mesh.indices[t + e]]);
      // The remainder closes the triangle: corners 0 to 1, 1 to 2, then 2 back to 0.
      const Key b = quantise(mesh.positions[mesh.indices[t + (e + 1) % 3]]);
      ++edges[{a, b}];
    }
  }
  // In a closed solid every edge meets its twin running the other way; a missing twin is a
  // hole or a face turned inside out. The plane's only lonely edges are its four sides.
  int lonely = 0;
  for (const auto& [edge, count] : edges) {
    const auto reverse = edges.find({edge.second, edge.first});
    if (reverse == edges.end()) {
      ++lonely;
    } else {
      EXPECT_EQ(count, reverse->second);
    }
  }
  // The plane's two triangles have six directed edges; the two along the diagonal pair up and
  // leave four.
  EXPECT_EQ(lonely, GetParam().closed ? 0 : 4);
}

TEST_P(PrimitiveShapes, BoundsVolumeAndFaceCountMatchTheShape) {
  const ShapeCase& shape = GetParam();
  const MeshData mesh = shape.make();
  const Bounds b = computeBounds(mesh);
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(b.min[axis], shape.boundsMin[axis], 1e-5F) << "axis " << axis;
    EXPECT_NEAR(b.max[axis], shape.boundsMax[axis], 1e-5F) << "axis " << axis;
  }
  if (shape.closed) {
    float volume = 0.0F;  // divergence theorem: negative or wrong if faces are inside out
    // Adds up signed tetrahedra from the origin to each triangle, a . (b x c) / 6. Parts outside
    // the solid cancel only when the surface is closed, which is why open shapes skip this.
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
      volume += glm::dot(mesh.positions[mesh.indices[t]],
                         glm::cross(mesh.positions[mesh.indices[t + 1]],
                                    mesh.positions[mesh.indices[t + 2]])) /
                6.0F;
    }
    EXPECT_NEAR(volume, shape.volume, 1e-3F);
  }
  // Used as a set: the number of distinct keys is the number of face directions, however many
  // corners share one.
  std::map<Key, int> normals;
  for (const glm::vec3& n : mesh.normals) ++normals[quantise(n)];
  EXPECT_EQ(normals.size(), shape.faces);
}

// GoogleTest allows only letters, digits and underscores in these names, so "rounded box" becomes
// rounded_box.
INSTANTIATE_TEST_SUITE_P(Shapes, PrimitiveShapes, ::testing::ValuesIn(shapes()), [](const auto& p) {
  std::string name = p.param.name;
  for (char& c : name) {
    if (c == ' ') c = '_';
  }
  return name;
});

TEST(Primitives, UvsAreMetresOnFacesAndRepeatsOnPlanes) {
  const MeshData box = makeBox({4, 2, 1});
  float longest = 0.0F;
  for (std::size_t i = 0; i < box.uvs.size(); ++i) {
    for (std::size_t j = i + 1; j < box.uvs.size(); ++j) {
      // Equal normals mean the same face of the box, so uvs are not compared across faces. Exact
      // comparison works because a face's corners carry the same normal.
      if (box.normals[i] == box.normals[j])
        longest = std::max(longest, std::abs(box.uvs[i].x - box.uvs[j].x));
    }
  }
  EXPECT_NEAR(longest, 4.0F, 1e-5F);  // the 4 m side spans 4 uv units

  const MeshData plane = makePlane(10.0F, 10.0F, {3, 5});
  // Borrows Bounds to measure the uv range, with z held at 0. It starts from the first uv and not
  // from zero, so a range that missed the origin would not be stretched to reach it.
  const Bounds uvBounds = [&] {
    Bounds b{glm::vec3(plane.uvs[0], 0), glm::vec3(plane.uvs[0], 0)};
    for (const glm::vec2& uv : plane.uvs) {
      b.min = glm::min(b.min, glm::vec3(uv, 0));
      b.max = glm::max(b.max, glm::vec3(uv, 0));
    }
    return b;
  }();
  EXPECT_EQ(uvBounds.size(), glm::vec3(3, 5, 0));
}

// The water's grid: the plane's surface cut into squares, so each inner corner can move.
TEST(Primitives, AGridIsThePlaneCutIntoSquaresFacingUp) {
  // Cells of 1 cut the surface into 4 x 2 squares whose corners are shared: 5 * 3 vertices and 16
  // triangles. With cells of 1.5, further down, 4 / 1.5 and 2 / 1.5 round up to 3 and 2 cells,
  // giving 12 triangles.
  const MeshData grid = makeGrid(4.0F, 2.0F, 1.0F);
  ASSERT_EQ(grid.positions.size(), 5U * 3U);
  EXPECT_EQ(grid.triangleCount(), 4U * 2U * 2U);
  const Bounds b = computeBounds(grid);
  EXPECT_EQ(b.min, glm::vec3(-2, 0, -1));
  EXPECT_EQ(b.max, glm::vec3(2, 0, 1));
  for (std::size_t t = 0; t + 2 < grid.indices.size(); t += 3) {
    const glm::vec3 a = grid.positions[grid.indices[t]];
    const glm::vec3 n = glm::cross(grid.positions[grid.indices[t + 1]] - a,
                                   grid.positions[grid.indices[t + 2]] - a);
    EXPECT_GT(n.y, 0.0F) << "triangle " << t / 3 << " faces down";
  }
  for (std::size_t i = 0; i < grid.positions.size(); ++i) {
    // The uvs are distances from the corner at (-2, -1), so they run from (0, 0) to (4, 2).
    EXPECT_EQ(grid.uvs[i], glm::vec2(grid.positions[i].x + 2, grid.positions[i].z + 1));
  }
  // A cell that does not divide the side evenly shrinks to fit; a huge surface stays bounded.
  EXPECT_EQ(makeGrid(4.0F, 2.0F, 1.5F).triangleCount(), 3U * 2U * 2U);
  // Uncapped this would be 10000 cells a side; the limit tested is 64 cells, or 65 corners, a
  // side.
  EXPECT_LE(makeGrid(1000.0F, 1000.0F, 0.1F).positions.size(), 65U * 65U);
}

TEST(Primitives, WallUvsRunDownwardsSoPicturesStandUpright) {
  const MeshData box = makeBox({1, 1, 1});
  for (std::size_t i = 0; i < box.positions.size(); ++i) {
    // Skips the top and bottom, where up and down have no meaning for a picture.
    if (std::abs(box.normals[i].y) > 0.5F) continue;
    for (std::size_t j = 0; j < box.positions.size(); ++j) {
      if (box.normals[j] == box.normals[i] && box.positions[j].y > box.positions[i].y) {
        EXPECT_LT(box.uvs[j].y, box.uvs[i].y);  // higher on the wall, nearer the image top
      }
    }
  }
}

TEST(Primitives, BadSizesGiveAnEmptyMeshAndAnError) {
  log::CaptureSink sink;
  // Each entry breaks one rule: a size that is zero, negative or NaN, a negative bevel, a cylinder
  // with fewer than three sides, a grid cell of zero, or a ramp whose first height exceeds its
  // second.
  const std::vector<std::function<MeshData()>> bad = {
      [] {
        return makeBox({0, 1, 1});
      },
      [] {
        return makeBox({1, NAN, 1});
      },
      [] {
        return makeRoundedBox({1, 1, 1}, -0.1F);
      },
      [] { return makeCylinder(1.0F, 1.0F, 2); },
      [] { return makeCone(-1.0F, 1.0F, 8); },
      [] { return makePlane(1.0F, 0.0F); },
      [] { return makeGrid(4.0F, 2.0F, 0.0F); },
      [] { return makeRamp(1.0F, 1.0F, 2.0F, 1.0F); },
      [] {
        return makeWedge({1, -1, 1});
      },
  };
  for (std::size_t i = 0; i < bad.size(); ++i) {
    // Taken anew for each case, so a message from an earlier one cannot stand in for a missing
    // one.
    const std::size_t before = sink.size();
    EXPECT_TRUE(bad[i]().empty()) << "case " << i;
    EXPECT_GT(sink.size(), before) << "case " << i << " logged nothing";
  }
}

TEST(Primitives, BevelLargerThanTheBoxIsClampedToStayASolid) {
  // At most half the thinnest side, 0.1, can be cut from both faces before they cross; a bevel of
  // 5 has to shrink to fit while the outer height stays 0.2.
  const MeshData mesh = makeRoundedBox({1, 0.2F, 1}, 5.0F);
  EXPECT_EQ(describeMeshProblem(mesh), "");
  const Bounds b = computeBounds(mesh);
  EXPECT_NEAR(b.size().y, 0.2F, 1e-6F);
}

}  // namespace
}  // namespace qv::render
