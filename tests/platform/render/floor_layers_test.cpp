/*
 * Checks how flat ground is told apart from standing objects and in what order floors are drawn.
 * Meshes are appended to one batch geometry as groups, groupLayers classifies each group and gives
 * its top height, and orderFloors sorts the floor draws.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/floor_layers.h"
#include "platform/render/primitives.h"

namespace qv::render {
namespace {

// Appends `mesh` moved to `at` as one more group of `geometry`.
void addGroup(BatchGeometry& geometry, const MeshData& mesh, const glm::vec3& at) {
  const MeshData moved = transformMesh(mesh, glm::translate(glm::mat4(1.0F), at));
  BatchGroup group;
  group.firstIndex = static_cast<std::uint32_t>(geometry.indices.size());
  group.indexCount = static_cast<std::uint32_t>(moved.indices.size());
  // Taken before the vertices are added: the mesh's own indices count from 0, so each is shifted
  // by the number of vertices already in the batch.
  const auto base = static_cast<std::uint32_t>(geometry.vertices.size());
  for (std::size_t i = 0; i < moved.positions.size(); ++i) {
    geometry.vertices.push_back({moved.positions[i], moved.normals[i], moved.uvs[i], {}});
  }
  for (std::uint32_t index : moved.indices) geometry.indices.push_back(base + index);
  geometry.groups.push_back(group);
}

TEST(GroupLayers, GroundSheetsAreFloorsAndWhatStandsOnThemIsNot) {
  struct Case {
    const char* what;
    MeshData mesh;
    glm::vec3 centre;
    bool floor;
    float top;
  };
  // A box is centred on its position, so its top is the centre plus half its height: 0.006 + 0.005
  // = 0.011 for the road sheet. Thickness alone does not decide; the metre-thick ground is a
  // floor, while the bollard of equal height is not.
  const Case cases[] = {
      {"the map's ground box, a metre thick", makeBox({200, 1, 200}), {0, -0.5F, 0}, true, 0.0F},
      {"the road sheet over it", makeBox({188, 0.01F, 188}), {0, 0.006F, 0}, true, 0.011F},
      {"a kerb slab", makeBox({28, 0.14F, 3}), {10, 0.07F, 0}, true, 0.14F},
      {"a bay line painted on a plane", makePlane(0.12F, 5), {4, 0.024F, 2}, true, 0.024F},
      {"a tower", makeBox({12, 40, 12}), {30, 20, 30}, false, 40.0F},
      {"a bollard: thin, but not for its width",
       makeBox({0.2F, 1, 0.2F}),
       {0, 0.5F, 0},
       false,
       1.0F},
  };
  BatchGeometry geometry;
  // Groups are added in table order, so layer i belongs to case i.
  for (const Case& c : cases) addGroup(geometry, c.mesh, c.centre);
  const std::vector<GroupLayer> layers = groupLayers(geometry);
  ASSERT_EQ(layers.size(), std::size(cases));
  for (std::size_t i = 0; i < layers.size(); ++i) {
    EXPECT_EQ(layers[i].floor, cases[i].floor) << cases[i].what;
    EXPECT_NEAR(layers[i].top, cases[i].top, 1e-4F) << cases[i].what;
  }
}

TEST(GroupLayers, AGroupWithoutTrianglesIsNoFloor) {
  BatchGeometry geometry;
  // An empty group still gets its entry, which keeps layers and groups aligned by index.
  geometry.groups.push_back({});
  const std::vector<GroupLayer> layers = groupLayers(geometry);
  ASSERT_EQ(layers.size(), 1U);
  EXPECT_FALSE(layers[0].floor);
}

TEST(OrderFloors, HighestFirstThenNearestAtOneHeight) {
  // Each row gives batch, group, top height and distance. Batch 1 appears twice, with different
  // groups.
  std::vector<FloorDraw> floors{{0, 0, 0.0F, -300.0F},   // the lawn under the map
                                {1, 0, 0.011F, -90.0F},  // the road sheet
                                {2, 1, 0.14F, 40.0F},    // a far kerb
                                {3, 0, 0.14F, 5.0F},     // a near kerb
                                {1, 2, 0.024F, -90.0F}};
  orderFloors(floors);
  // Both kerbs are at 0.14, so distance decides and 5 comes before 40. The paint at 0.024, the
  // sheet at 0.011 and the lawn at 0 then follow by height, although the lawn has the smallest
  // distance value.
  const std::size_t expected[] = {3, 2, 1, 1, 0};
  for (std::size_t i = 0; i < floors.size(); ++i) EXPECT_EQ(floors[i].batch, expected[i]) << i;
  EXPECT_EQ(floors[2].group, 2U);  // paint before the sheet it lies on
}

}  // namespace
}  // namespace qv::render
