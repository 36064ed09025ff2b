// Scene files that ask for too much: nesting that would overflow the stack of any recursive
// walk, prefabs that multiply into millions of nodes, and very wide nodes, which must read in
// linear time.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/scene/scene_blueprint.h"

namespace qv::scene {
namespace {

std::string repeat(const std::string& text, int times) {
  std::string out;
  // Reserves the full length up front, since some callers repeat a piece 47,000 times.
  out.reserve(text.size() * static_cast<std::size_t>(times));
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// A node with `depth` levels of single children below it; the innermost one is `innermost`.
std::string nestedNodes(int depth, const std::string& innermost = R"({"name": "Leaf"})") {
  // Each level costs two levels of JSON, the node object and its children array.
  return repeat(R"({"name": "N", "children": [)", depth) + innermost + repeat("]}", depth);
}

std::string scene(const std::string& node) {
  return R"({"nodes": [)" + node + "]}";
}

// The JSON pointer to the node that nestedNodes puts `depth` levels down.
std::string pointerOfChildren(int depth) {
  return "/nodes/0" + repeat("/children/0", depth);
}

class SceneLimits : public ::testing::Test {
 protected:
  SceneLimits() {
    root =
        std::filesystem::temp_directory_path() / ("qv_scene_limits_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "prefabs");
  }
  ~SceneLimits() override { std::filesystem::remove_all(root); }

  void write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
  // Parsing takes no type registry, so the made-up component types in these tests are accepted;
  // only shape and size are judged.
  SceneBlueprint read(const std::string& text) {
    return parseSceneBlueprint(root, "scenes/Test.json", text, "Test");
  }

  std::filesystem::path root;
};

TEST_F(SceneLimits, DeepNestingIsAnErrorWithFileAndPointer) {
  struct Row {
    const char* name;
    std::string text;
    std::string message;  // the first error starts with it; empty: the scene reads
  };
  // This is text, not a parsed value, so building it needs no recursion. The only deep walk is the
  // one under test.
  const std::string deepValue = "[" + repeat("[", 47'000) + repeat("]", 47'000) + "]";
  // The pointers name the first value on level 101. The file object, the nodes array and the first
  // node are levels 1 to 3, so 49 children below it give 3 + 2 x 49 = 101. A position starts on
  // level 4 and needs 97 more arrays; the field f starts on level 6 and needs 95. The 40 deep row
  // ends on level 83 and passes.
  const Row rows[] = {
      {"children 40 deep read", scene(nestedNodes(40)), ""},
      {"children 8,100 deep", scene(nestedNodes(8'100)),
       "scenes/Test.json: " + pointerOfChildren(49) + ": nested deeper than 100 levels"},
      {"a position 47,000 arrays deep", scene(R"({"name": "A", "position": )" + deepValue + "}"),
       "scenes/Test.json: /nodes/0/position" + repeat("/0", 97) +
           ": nested deeper than 100 levels"},
      {"a field 47,000 objects deep",
       scene(R"({"name": "A", "components": [{"type": "T", "f": )" + repeat(R"({"a": )", 47'000) +
             "1" + repeat("}", 47'000) + "}]}"),
       "scenes/Test.json: /nodes/0/components/0/f" + repeat("/a", 95) +
           ": nested deeper than 100 levels"},
  };
  for (const Row& row : rows) {
    const SceneBlueprint bp = read(row.text);
    if (row.message.empty()) {
      // The text after << is evaluated only when the check fails, so front() is not called on an
      // empty list.
      EXPECT_TRUE(bp.ok()) << row.name << ": " << bp.errors.front();
      continue;
    }
    ASSERT_FALSE(bp.ok()) << row.name;
    EXPECT_EQ(bp.errors.front(), row.message) << row.name;
  }
}

TEST_F(SceneLimits, PrefabsCannotNestNodesPastTheDepthLimit) {
  // Four prefabs of 30 levels each, one inside the next: every file is shallow, the tree is not.
  for (int i = 0; i < 4; ++i) {
    const std::string inner =
        i < 3 ? R"({"prefab": "prefabs/p)" + std::to_string(i + 1) + R"(.json"})"
              : R"({"name": "Leaf"})";
    // A file alone reaches level 2 + 2 x 29 = 60 and passes the check on JSON depth, so only the
    // count of nodes across prefabs can catch this.
    write("prefabs/p" + std::to_string(i) + ".json", R"({"root": )" + nestedNodes(29, inner) + "}");
  }
  const SceneBlueprint bp = read(scene(R"({"prefab": "prefabs/p0.json"})"));
  ASSERT_FALSE(bp.ok());
  EXPECT_NE(bp.errors.front().find("nodes nested deeper than 100 levels"), std::string::npos)
      << bp.errors.front();
  // Each file adds 29 nodes before the next prefab takes over. The first three make 87, so node
  // 101 falls inside p3, and the error names that file.
  EXPECT_EQ(bp.errors.front().rfind("prefabs/p3.json: /root/children/0/", 0), 0u)
      << bp.errors.front();
}

TEST_F(SceneLimits, PrefabsThatFanOutStopAtTheNodeLimit) {
  // Ten small files, each holding eight of the next: 8^9 nodes if expanded.
  for (int i = 0; i < 10; ++i) {
    std::string children;
    // The last file, f9, gets no children, which ends the chain.
    for (int c = 0; i < 9 && c < 8; ++c) {
      children += std::string(c ? ", " : "") + R"({"prefab": "prefabs/f)" + std::to_string(i + 1) +
                  R"(.json", "name": "C)" + std::to_string(c) + R"("})";
    }
    write("prefabs/f" + std::to_string(i) + ".json",
          R"({"root": {"name": "F", "children": [)" + children + "]}}");
  }
  // Starting at f6 leaves three steps of eight, 585 nodes in all. This shows that fanning out is
  // allowed as long as the total stays small.
  const SceneBlueprint small = read(scene(R"({"prefab": "prefabs/f6.json"})"));
  EXPECT_TRUE(small.ok()) << small.errors.front();
  EXPECT_EQ(small.nodeCount, 1u + 8u + 64u + 512u);

  const SceneBlueprint huge = read(scene(R"({"prefab": "prefabs/f0.json"})"));
  ASSERT_FALSE(huge.ok());
  EXPECT_EQ(huge.errors.size(), 1u) << "one error, not one per node past the limit";
  EXPECT_NE(huge.errors.front().find("grows past 100000 nodes"), std::string::npos)
      << huge.errors.front();
  // Counting must stop at the limit. Expanding everything first and checking afterwards would mean
  // more than 134 million nodes.
  EXPECT_LE(huge.nodeCount, 100'000u);
}

TEST_F(SceneLimits, PrefabsThatMultiplyComponentsStopAtTheComponentLimit) {
  std::string components;
  for (int i = 0; i < 2'000; ++i) components += std::string(i ? ", " : "") + R"({"type": "T"})";
  write("prefabs/wide.json", R"({"root": {"name": "W", "components": [)" + components + "]}}");
  std::string wides;
  // 600 instances of 2,000 components make 1,200,000, over the limit, while the nodes number only
  // 601. The node limit therefore cannot be what stops this.
  for (int i = 0; i < 600; ++i) {
    wides += std::string(i ? ", " : "") + R"({"prefab": "prefabs/wide.json"})";
  }
  const SceneBlueprint bp = read(scene(R"({"name": "All", "children": [)" + wides + "]}"));
  ASSERT_FALSE(bp.ok());
  EXPECT_EQ(bp.errors.size(), 1u);
  EXPECT_NE(bp.errors.front().find("1000000 components"), std::string::npos) << bp.errors.front();
}

TEST_F(SceneLimits, AHundredThousandComponentsOnOneNodeAllRead) {
  // Linear, not quadratic: this took over a minute when each component searched the ones before.
  std::string components;
  for (int i = 0; i < 100'000; ++i) {
    // Just seven type names, so nearly every component repeats an earlier type. That is the case
    // where a search through the earlier ones would cost most.
    components += std::string(i ? ", " : "") + R"({"type": "T)" + std::to_string(i % 7) + R"("})";
  }
  const SceneBlueprint bp = read(scene(R"({"name": "Wide", "components": [)" + components + "]}"));
  ASSERT_TRUE(bp.ok()) << bp.errors.front();
  ASSERT_EQ(bp.roots.size(), 1u);
  // On a plain node, entries of the same type stay separate components and are not merged.
  EXPECT_EQ(bp.roots.front().components.size(), 100'000u);
}

}  // namespace
}  // namespace qv::scene
