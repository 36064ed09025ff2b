// The cost of the scene engine's frame and of reading scene files.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/scene/scene_blueprint.h"
#include "platform/scene/scene_instantiate.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"

namespace {

using namespace qv::scene;

class Spinner : public Component {
 public:
  float angle = 0.0f;
  float speed = 1.0f;
  void onFrame() override { angle += speed * world().time().deltaTime(); }
};

TypeRegistry& benchRegistry() {
  static TypeRegistry registry = [] {
    TypeRegistry r;
    r.add<Spinner>("Spinner").field("speed", &Spinner::speed).field("angle", &Spinner::angle);
    return r;
  }();
  return registry;
}

// 1,000 nodes in a tree of 10 x 100, each with one component that runs every frame.
void FrameWith1000Components(benchmark::State& state) {
  World world(&benchRegistry());
  for (int i = 0; i < 10; ++i) {
    Node& group = world.createNode("Group" + std::to_string(i));
    for (int j = 0; j < 100; ++j) group.addChild("N" + std::to_string(j)).addComponent<Spinner>();
  }
  for (auto _ : state) world.frame(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(FrameWith1000Components);

std::string sceneWithNodes(int count) {
  std::ostringstream out;
  out << R"({"nodes": [)";
  for (int g = 0; g < count / 100; ++g) {
    out << (g ? "," : "") << R"({"name": "G)" << g << R"(", "children": [)";
    for (int i = 0; i < 99; ++i) {
      out << (i ? "," : "") << R"({"name": "N)" << i << R"(", "position": [1, 2, 3],)"
          << R"("components": [{"type": "Spinner", "speed": 2.5}]})";
    }
    out << "]}";
  }
  out << "]}";
  return out.str();
}

// Reading, parsing and building a 5,000-node scene file, and swapping it in.
void Load5000NodeScene(benchmark::State& state) {
  const auto root = std::filesystem::temp_directory_path() / "qv_scene_bench";
  std::filesystem::create_directories(root / "scenes");
  std::ofstream(root / "scenes/Big.json") << sceneWithNodes(5000);
  World world(&benchRegistry());
  for (auto _ : state) {
    const SceneBlueprint bp = readSceneBlueprint(root, "scenes/Big.json", "Big");
    InstantiatedScene scene = instantiateScene(bp, benchRegistry(), nullptr, &world);
    world.unloadSceneNodes();
    world.adoptScene(std::move(scene.roots));
    benchmark::DoNotOptimize(world.roots().size());
  }
  state.counters["nodes"] = 5000;
  std::filesystem::remove_all(root);
}
BENCHMARK(Load5000NodeScene)->Unit(benchmark::kMillisecond);

// Reading one node with many components: the time per component stays the same from 5,000 to
// 100,000 (it grew with their number when each one searched those before it).
void ReadOneNodeWithManyComponents(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  std::string text = R"({"nodes": [{"name": "Wide", "components": [)";
  for (int i = 0; i < count; ++i) text += std::string(i ? "," : "") + R"({"type": "Spinner"})";
  text += "]}]}";
  for (auto _ : state) {
    const SceneBlueprint bp = parseSceneBlueprint({}, "scenes/Wide.json", text, "Wide");
    benchmark::DoNotOptimize(bp.roots.size());
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(ReadOneNodeWithManyComponents)
    ->Arg(5'000)
    ->Arg(20'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
