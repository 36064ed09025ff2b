/*
 * Exercises a table whose ids hold a slot number in the low bits and a generation above it.
 * Removing an entry frees its slot for a later add, which gets a new generation, so ids kept from
 * before stop matching.
 */
#include "platform/render/resource_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv::render {
namespace {

using Table = ResourceTable<MeshId, std::string>;

TEST(ResourceTable, FreedSlotsAreReusedSoScenesComingAndGoingKeepTheTableSmall) {
  Table table;
  for (int scene = 0; scene < 50; ++scene) {
    std::vector<MeshId> ids;
    ids.reserve(30);
    for (int i = 0; i < 30; ++i) ids.push_back(table.add("mesh"));
    for (MeshId id : ids) ASSERT_TRUE(table.remove(id).has_value());
  }
  EXPECT_EQ(table.size(), 0u);
  // 1500 adds pass through, but never more than 30 are live at once, and capacity must follow that
  // peak.
  EXPECT_EQ(table.capacity(), 30u);
}

TEST(ResourceTable, AStaleIdFindsNothingAfterItsSlotIsReused) {
  Table table;
  const MeshId old = table.add("car");
  ASSERT_TRUE(table.remove(old));
  const MeshId reused = table.add("tree");
  EXPECT_NE(reused, old);
  EXPECT_EQ(table.find(old), nullptr);
  EXPECT_FALSE(table.remove(old).has_value());
  ASSERT_NE(table.find(reused), nullptr);
  EXPECT_EQ(*table.find(reused), "tree");
  EXPECT_EQ(table.size(), 1u);
}

TEST(ResourceTable, UnknownIdsFindNothing) {
  Table table;
  const MeshId live = table.add("car");
  // Masks the slot part of an id. Adding 1 to an id moves to the next slot, adding 1 << kSlotBits
  // to the next generation.
  const std::uint32_t slotBits = (1u << Table::kSlotBits) - 1;
  const struct {
    const char* what;
    MeshId id;
  } cases[] = {
      {"zero", MeshId{}},
      {"past the end", MeshId{live.value + 1}},
      {"right slot, later generation", MeshId{live.value + (1u << Table::kSlotBits)}},
      {"generation only", MeshId{live.value & ~slotBits}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(table.find(c.id), nullptr);
    EXPECT_FALSE(table.remove(c.id).has_value());
  }
  EXPECT_EQ(table.size(), 1u);
}

TEST(ResourceTable, ASlotWhoseGenerationsRunOutIsRetiredNotWrapped) {
  Table table;
  MeshId first = table.add("a");
  MeshId id = first;
  // Counts from 1 because the first add already used one generation.
  for (std::uint32_t i = 1; i < Table::kGenerations; ++i) {
    ASSERT_TRUE(table.remove(id));
    id = table.add("a");
    ASSERT_EQ(table.capacity(), 1u) << "reuse " << i;
  }
  ASSERT_TRUE(table.remove(id));
  // Reusing the slot again would repeat the first id and bring a stale handle back to life, so a
  // second slot opens.
  const MeshId fresh = table.add("b");
  EXPECT_EQ(table.capacity(), 2u);
  EXPECT_NE(fresh, first);
  EXPECT_EQ(table.find(first), nullptr);
}

}  // namespace
}  // namespace qv::render
