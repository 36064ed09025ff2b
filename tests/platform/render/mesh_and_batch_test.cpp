/*
 * Checks mesh validation, mesh transforms and the baking of many placed meshes into one static
 * batch. The batch tests share a fixture that resolves mesh and material ids through callbacks.
 * They pass a list of items to buildBatchGeometry and inspect the vertices, indices, groups and
 * bounds it fills in. Group order matters as much as content: shadow casters come first so that
 * one index range covers them, and blended groups come last.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

#include "platform/render/primitives.h"
#include "platform/render/static_batch_builder.h"

namespace qv::render {
namespace {

TEST(MeshProblems, EachDefectIsNamed) {
  const MeshData good = makeBox({1, 1, 1});
  struct Case {
    const char* defect;
    // A plain function pointer is enough because the lambdas capture nothing; each one damages a
    // fresh copy of the good box.
    void (*spoil)(MeshData&);
    const char* mentions;
  };
  const Case cases[] = {
      {"no triangles", [](MeshData& m) { m.indices.clear(); }, "no triangles"},
      {"missing normals", [](MeshData& m) { m.normals.pop_back(); }, "normals"},
      {"partial triangle", [](MeshData& m) { m.indices.pop_back(); }, "whole number"},
      {"index out of range", [](MeshData& m) { m.indices[4] = 1000; }, "index 4"},
      {"NaN position", [](MeshData& m) { m.positions[2].y = NAN; }, "position 2"},
      {"infinite uv", [](MeshData& m) { m.uvs[1].x = INFINITY; }, "uv 1"},
  };
  EXPECT_EQ(describeMeshProblem(good), "");
  for (const Case& c : cases) {
    MeshData mesh = good;
    c.spoil(mesh);
    EXPECT_NE(describeMeshProblem(mesh).find(c.mentions), std::string::npos) << c.defect;
  }
}

TEST(TransformMesh, MovesPositionsAndKeepsNormalsUnitAndPerpendicular) {
  const MeshData box = makeBox({1, 1, 1});
  // Read right to left: rotate, then scale, then move. The rotation comes first so that the side
  // faces are no longer aligned with the axes; on an aligned box even a wrongly transformed normal
  // would stay perpendicular under the uneven scale.
  const glm::mat4 m = glm::scale(glm::translate(glm::mat4(1), {5, 0, 0}), {4, 1, 0.5F}) *
                      glm::rotate(glm::mat4(1), 0.7F, glm::vec3(0, 1, 0));
  const MeshData moved = transformMesh(box, m);
  for (std::size_t t = 0; t < moved.indices.size(); t += 3) {
    const glm::vec3 a = moved.positions[moved.indices[t]];
    const glm::vec3 edge = moved.positions[moved.indices[t + 1]] - a;
    const glm::vec3 n = moved.normals[moved.indices[t]];
    EXPECT_NEAR(glm::length(n), 1.0F, 1e-5F);
    // A non-uniform scale tilts faces; a normal that merely followed the matrix would not
    // stay perpendicular to them.
    EXPECT_NEAR(glm::dot(n, glm::normalize(edge)), 0.0F, 1e-4F);
  }
  EXPECT_NEAR(computeBounds(moved).centre().x, 5.0F, 1e-5F);
}

TEST(TransformMesh, MirroringKeepsFrontFacesCounterClockwise) {
  const MeshData wedge = makeWedge({1, 1, 1});
  // A scale of -1 on one axis has a negative determinant, which reverses the turn of each
  // triangle. Unless transformMesh swaps the corner order back, the cross product below points
  // against the stored normal and the dot product comes out near -1.
  const MeshData mirrored = transformMesh(wedge, glm::scale(glm::mat4(1), {-1, 1, 1}));
  for (std::size_t t = 0; t < mirrored.indices.size(); t += 3) {
    const glm::vec3 a = mirrored.positions[mirrored.indices[t]];
    const glm::vec3 geometric = glm::cross(mirrored.positions[mirrored.indices[t + 1]] - a,
                                           mirrored.positions[mirrored.indices[t + 2]] - a);
    EXPECT_GT(glm::dot(glm::normalize(geometric), mirrored.normals[mirrored.indices[t]]), 0.999F);
  }
}

// Supplies two meshes (1 is a box, 2 a plane) and three materials (1 to 3) to the batch builder.
// The callbacks return pointers into the fixture and look them up when called, so a test may
// change materials_ or replace a callback before it builds. An id outside those ranges gives null,
// which the builder has to report as unknown.
class StaticBatch : public ::testing::Test {
 protected:
  StaticBatch() {
    materials_[0].baseColor = {1, 0, 0, 1};
    materials_[1].baseColor = {0, 1, 0, 0.5F};  // see-through
    materials_[2].baseColor = {0, 0, 1, 1};
    materials_[2].castsShadow = false;  // like ground and paint
    sources_.mesh = [this](MeshId id) -> const MeshData* {
      return id.value == 1 ? &box_ : id.value == 2 ? &plane_ : nullptr;
    };
    sources_.material = [this](MaterialId id) -> const Material* {
      // Ids start at 1 and the array at 0; testing the range first keeps id 0 from wrapping around
      // in the subtraction.
      return id.value >= 1 && id.value <= 3 ? &materials_[id.value - 1] : nullptr;
    };
  }

  MeshData box_ = makeBox({1, 1, 1});
  MeshData plane_ = makePlane(2, 2);
  Material materials_[3];
  BatchSources sources_;
};

TEST_F(StaticBatch, GroupsByMaterialWithShadowCastersFirstAndSeeThroughLast) {
  std::vector<StaticBatchItem> items;
  for (int i = 0; i < 10; ++i) {
    // Cycles through materials 1, 2, 3, so no two neighbours in the list share one and the builder
    // has to regroup them: material 1 gets items 0, 3, 6 and 9, the others three each.
    const std::uint32_t material = 1 + static_cast<std::uint32_t>(i % 3);
    items.push_back({MeshId{1}, MaterialId{material},
                     glm::translate(glm::mat4(1), {float(i) * 2, 0, 0}), glm::vec4(1)});
  }
  BatchGeometry out;
  std::string error;
  ASSERT_TRUE(buildBatchGeometry(items, sources_, out, error)) << error;
  ASSERT_EQ(out.groups.size(), 3U);
  EXPECT_EQ(out.groups[0].material, MaterialId{1});
  EXPECT_TRUE(out.groups[0].castsShadow);
  // Material 3 overtakes material 2: it is opaque but casts no shadow, so it belongs between the
  // casters and the see-through group.
  EXPECT_EQ(out.groups[1].material, MaterialId{3});
  EXPECT_FALSE(out.groups[1].castsShadow);
  EXPECT_FALSE(out.groups[1].blended);
  EXPECT_EQ(out.groups[2].material, MaterialId{2});
  EXPECT_TRUE(out.groups[2].blended);
  EXPECT_FALSE(out.groups[2].castsShadow);  // see-through things cast no shadow
  // Only material 1 casts, so the caster range is its four boxes: 4 * 36 = 144 of the 360 indices.
  EXPECT_EQ(out.casterIndexCount, out.groups[0].indexCount);
  EXPECT_EQ(out.indices.size(), box_.indices.size() * 10);
  std::uint32_t next = 0;
  for (const BatchGroup& g : out.groups) {
    EXPECT_EQ(g.firstIndex, next);  // contiguous, so the casters are a single range
    next += g.indexCount;
  }
  for (std::uint32_t index : out.indices) ASSERT_LT(index, out.vertices.size());
  // The boxes stand at x = 0 to 18 and reach 0.5 to either side.
  EXPECT_NEAR(out.bounds.min.x, -0.5F, 1e-5F);
  EXPECT_NEAR(out.bounds.max.x, 18.5F, 1e-5F);
}

TEST_F(StaticBatch, BakesTransformsTintsAndOpaqueColours) {
  // The quarter turn about x sends a plane point (x, 0, z) to (x, -z, 0) and its normal from +Y to
  // +Z; the move up by 3 comes after it. With z running from -1 to 1, y ends at 2 or 4.
  const StaticBatchItem item{MeshId{2}, MaterialId{1},
                             glm::translate(glm::mat4(1), {0, 3, 0}) *
                                 glm::rotate(glm::mat4(1), glm::radians(90.0F), glm::vec3(1, 0, 0)),
                             glm::vec4(0.5F, 0.25F, 1.0F, 1.0F)};
  BatchGeometry out;
  std::string error;
  ASSERT_TRUE(buildBatchGeometry({&item, 1}, sources_, out, error)) << error;
  for (const WorldVertex& v : out.vertices) {
    EXPECT_NEAR(v.position.z, 0.0F, 1e-4F);                   // the plane now stands upright...
    EXPECT_NEAR(std::abs(v.position.y - 3.0F), 1.0F, 1e-4F);  // ...around y = 3...
    // Red is 0.5 * 1 * 255 = 127.5, rounded to 128; green and blue are 0 because the material has
    // none for the tint to scale.
    EXPECT_NEAR(v.normal.z, 1.0F, 1e-5F);                     // ...facing +Z
    // The tint times material 1's red: opaque groups carry their colour in the vertices.
    EXPECT_EQ(v.color, (std::array<std::uint8_t, 4>{128, 0, 0, 255}));
  }
  ASSERT_EQ(out.groups.size(), 1U);
  EXPECT_TRUE(out.groups[0].colourInVertices);
}

// A box's faces each have corners of their own, for their normals and uvs; a material that
// uses neither (plain unlit paint) shares them, anything it would change the look of does not.
TEST_F(StaticBatch, CornersAreSharedOnlyWhereNormalsAndUvsDoNotShow) {
  // The base for the unlit cases. Each of the last three adds one feature that depends on normals
  // or uvs, so a builder that looked at the unlit flag alone would merge too much.
  const auto paint = [] {
    Material m;
    m.unlit = true;
    return m;
  };
  struct Case {
    const char* what;
    Material material;
    std::size_t vertices;
  };
  // A box has 6 faces of 4 corners, 24 vertices, at only 8 distinct positions. Merging brings the
  // paint down to 8 and leaves the index count alone.
  std::vector<Case> cases = {{"plain unlit paint", paint(), 8}, {"lit", Material{}, 24}};
  cases.push_back({"unlit, textured", paint(), 24});
  cases.back().material.texture = TextureKind::asphalt;
  cases.push_back({"unlit, mirroring the sky", paint(), 24});
  cases.back().material.skyReflect = 0.5F;
  cases.push_back({"unlit, dented", paint(), 24});
  cases.back().material.damage = {0.5F, 0, 0, 0};
  for (const Case& c : cases) {
    // Takes the place of material 1; the fixture's callback hands out this array element, so the
    // next build sees it.
    materials_[0] = c.material;
    const StaticBatchItem item{MeshId{1}, MaterialId{1}, glm::translate(glm::mat4(1), {3, 0, 0}),
                               glm::vec4(1)};
    BatchGeometry out;
    std::string error;
    ASSERT_TRUE(buildBatchGeometry({&item, 1}, sources_, out, error)) << c.what << error;
    EXPECT_EQ(out.vertices.size(), c.vertices) << c.what;
    ASSERT_EQ(out.indices.size(), box_.indices.size()) << c.what << ": every triangle stays";
    // Compares position by position in the index list, so merging may renumber vertices but must
    // not reorder triangles or their corners.
    for (std::size_t i = 0; i < out.indices.size(); ++i) {
      // Each triangle still has its corners where the box has them.
      const glm::vec3 expected = box_.positions[box_.indices[i]] + glm::vec3(3, 0, 0);
      ASSERT_LT(glm::distance(out.vertices[out.indices[i]].position, expected), 1e-5F) << c.what;
    }
  }
}

// A group whose members all keep to the street's surface leaves the shadow casters; one that
// also holds something taller keeps all of its members there, so no group is split in two.
TEST_F(StaticBatch, GroupsAllOnTheGroundCastNoShadow) {
  // The unit box is flattened to 0.02 high before it is moved. At y = 0.01 it fills 0 to 0.02, at
  // street level; at y = 2.4 it is just as thin but far above the street, so thinness alone must
  // not take it out of the casters.
  const auto flatAt = [](float x, float y) {
    return glm::translate(glm::mat4(1), {x, y, 0}) * glm::scale(glm::mat4(1), {1, 0.02F, 1});
  };
  // Raised by half its height, the box stands on the street and reaches y = 1.
  const auto tallAt = [](float x) { return glm::translate(glm::mat4(1), {x, 0.5F, 0}); };
  struct Case {
    const char* what;
    std::vector<glm::mat4> placed;  // of the unit box, all in material 1
    bool casts;
  };
  const Case cases[] = {
      {"paint on the street", {flatAt(0, 0.01F), flatAt(2, 0.01F)}, false},
      {"paint beside a box", {flatAt(0, 0.01F), tallAt(2)}, true},
      {"paint on a deck", {flatAt(0, 2.4F)}, true},
  };
  for (const Case& c : cases) {
    std::vector<StaticBatchItem> items;
    for (const glm::mat4& m : c.placed)
      items.push_back({MeshId{1}, MaterialId{1}, m, glm::vec4(1)});
    BatchGeometry out;
    std::string error;
    ASSERT_TRUE(buildBatchGeometry(items, sources_, out, error)) << c.what << error;
    ASSERT_EQ(out.groups.size(), 1U) << c.what;
    EXPECT_EQ(out.groups[0].castsShadow, c.casts) << c.what;
    // With a single group the caster range is all or nothing.
    EXPECT_EQ(out.casterIndexCount, c.casts ? out.indices.size() : 0U) << c.what;
  }
}

TEST_F(StaticBatch, OpaqueMaterialsThatDifferOnlyInColourShareAGroup) {
  Material brick;
  brick.texture = TextureKind::brick;
  Material redBrick = brick;
  redBrick.baseColor = {0.8F, 0.2F, 0.1F, 1.0F};
  Material glowing = brick;
  glowing.emissive = {0.5F, 0.5F, 0.0F};
  Material glass = brick;
  glass.baseColor.a = 0.5F;
  Material paleGlass = glass;
  paleGlass.baseColor.r = 0.2F;
  const std::vector<Material> looks = {brick, redBrick, glowing, glass, paleGlass};
  // Replaces the fixture's lookup, which knows only three materials. It holds looks by reference
  // and returns pointers into it, so looks has to outlive the build.
  sources_.material = [&looks](MaterialId id) -> const Material* {
    return id.value >= 1 && id.value <= looks.size() ? &looks[id.value - 1] : nullptr;
  };
  std::vector<StaticBatchItem> items;
  for (std::uint32_t m = 1; m <= looks.size(); ++m) {
    items.push_back({MeshId{1}, MaterialId{m}, glm::mat4(1), glm::vec4(1)});
  }
  BatchGeometry out;
  std::string error;
  ASSERT_TRUE(buildBatchGeometry(items, sources_, out, error)) << error;
  // Both bricks draw together; the glowing one has a look of its own; see-through materials
  // keep one group each, coloured by the material.
  ASSERT_EQ(out.groups.size(), 4U);
  // The two bricks share the first group: 2 * 36 = 72 indices. With the glowing brick and the two
  // kinds of glass, five materials make four groups.
  EXPECT_EQ(out.groups[0].indexCount, 2 * box_.indices.size());
  EXPECT_TRUE(out.groups[0].colourInVertices);
  EXPECT_EQ(out.groups[1].material, MaterialId{3});
  EXPECT_FALSE(out.groups[2].colourInVertices);
  EXPECT_FALSE(out.groups[3].colourInVertices);
  const auto red = packColor(redBrick.baseColor);
  // Textured boxes keep all 24 corners, so the first brick owns vertices 0 to 23 and vertex 24 is
  // the first of the red one. Its colour has to come from its own material, although the group is
  // drawn with a single one.
  EXPECT_EQ(out.vertices[box_.positions.size()].color, red) << "the second brick keeps its red";
}

TEST_F(StaticBatch, RefusesUnknownIdsBadTransformsAndEmptyLists) {
  // Fills the diagonal with NaN, which is enough to make the transform non-finite.
  const glm::mat4 broken(NAN);
  const std::vector<std::pair<StaticBatchItem, const char*>> cases = {
      {{MeshId{9}, MaterialId{1}, glm::mat4(1), glm::vec4(1)}, "unknown mesh"},
      {{MeshId{1}, MaterialId{0}, glm::mat4(1), glm::vec4(1)}, "unknown material"},
      {{MeshId{1}, MaterialId{1}, broken, glm::vec4(1)}, "non-finite"},
  };
  BatchGeometry out;
  for (const auto& [item, message] : cases) {
    std::string error;
    // The good item goes first so that the message has to name the position of the bad one, item
    // 1. It also shows that one bad item fails the whole build.
    const StaticBatchItem items[] = {{MeshId{1}, MaterialId{1}, glm::mat4(1), glm::vec4(1)}, item};
    EXPECT_FALSE(buildBatchGeometry(items, sources_, out, error));
    EXPECT_NE(error.find(message), std::string::npos) << error;
    EXPECT_NE(error.find("item 1"), std::string::npos) << error;
  }
  std::string error;
  // An empty list counts as a failure, not as an empty batch.
  EXPECT_FALSE(buildBatchGeometry({}, sources_, out, error));
}

}  // namespace
}  // namespace qv::render
