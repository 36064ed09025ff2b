/*
 * Checks how JSON scene text becomes live nodes, from a single parse up to scene swaps in a
 * running world. The SceneFiles tests write prefabs to a temporary folder, parse text against it
 * and instantiate the result, so broken input shows up as errors on the returned scene.
 * SceneBuilder is held against a one-call build of the same blueprint. The manager and background
 * tests step the world with frame(), because queued and background loads move forward there.
 * Progress 0.9 marks a file that is read while its scene is not yet active, and several checks
 * hang on that point.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/scene/call.h"
#include "platform/scene/scene_blueprint.h"
#include "platform/scene/scene_instantiate.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"

namespace qv::scene {

enum class Mode { buttons, tilt, wheel };
// The strings are what a scene file may hold for a Mode field. Their order here is also the order
// in the error text, "expected one of buttons, tilt, wheel".
template <>
struct EnumNames<Mode> {
  static constexpr std::array values{std::pair{"buttons", Mode::buttons},
                                     std::pair{"tilt", Mode::tilt},
                                     std::pair{"wheel", Mode::wheel}};
};

struct Day {
  std::int32_t quantity = 0;
  std::string kind;
  Ref<Node> icon;
};
// Makes Day usable as a JSON object inside a component's list. A key that is not described here is
// an error, as the "kidn" row below shows.
template <>
struct RecordFields<Day> {
  static void describe(RecordBuilder<Day>& b) {
    b.field("quantity", &Day::quantity).field("kind", &Day::kind).field("icon", &Day::icon);
  }
};

namespace {

// Receives calls by name. Both operations overwrite the same string, so after several calls it
// tells which one ran last.
class Target : public Component {
 public:
  std::string got;
  void Press(std::string name) { got = name; }
  void Count(std::int32_t n) { got = std::to_string(n); }
};

// Has one field for each kind of value the tests read: plain values, an enum, asset names, node
// and component references, and lists of references, records and calls. The defaults differ from
// what EveryFieldKindIsRead writes, so a field that was skipped would show.
class Panel : public Component {
 public:
  std::int32_t count = 0;
  float speed = 0.0f;
  bool flag = false;
  std::string title;
  Mode mode = Mode::buttons;
  glm::vec3 offset{0.0f};
  Color tint;
  SpriteRef sprite;
  ClipRef clip;
  Ref<Node> screen;
  Ref<Target> target;
  std::vector<Ref<Node>> screens;
  std::vector<Day> days;
  std::vector<Call> onClick;
};

// Numbers its instances as they are made, so two builds can be compared for their order.
class Made : public Component {
 public:
  // Shared by the whole process and not reset between builds. Absolute numbers therefore mean
  // nothing; compare orders only after subtracting the smallest one.
  static inline int next = 0;
  int order = next++;
};

// Gives each test a fresh registry, world and asset folder. The prefabs are written before the
// test body runs, so a scene text can name them at once.
class SceneFiles : public ::testing::Test {
 protected:
  SceneFiles() : world(&registry) {
    // The names given here are the ones JSON uses: "Target" as a component type, and
    // "Target.Press" or "Target.Count" in a call. The parameter type matters too, since Count with
    // the argument "x" is refused.
    registry.add<Target>("Target")
        .operation("Press", &Target::Press)
        .operation("Count", &Target::Count);
    registry.add<Panel>("Panel")
        .field("count", &Panel::count)
        .field("speed", &Panel::speed)
        .field("flag", &Panel::flag)
        .field("title", &Panel::title)
        .field("mode", &Panel::mode)
        .field("offset", &Panel::offset)
        .field("tint", &Panel::tint)
        .field("sprite", &Panel::sprite)
        .field("clip", &Panel::clip)
        .field("screen", &Panel::screen)
        .field("target", &Panel::target)
        .field("screens", &Panel::screens)
        .field("days", &Panel::days)
        .field("onClick", &Panel::onClick);
    registry.add<Made>("Made");
    // The process id keeps test programs that run at the same time out of each other's folders.
    root =
        std::filesystem::temp_directory_path() / ("qv_scene_files_" + std::to_string(::getpid()));
    // An ofstream does not create missing folders, so both must exist before the first write.
    std::filesystem::create_directories(root / "scenes");
    std::filesystem::create_directories(root / "prefabs");
    write("prefabs/button.json",
          R"({"root": {"name": "Button", "components": [{"type": "Target"}],
                       "children": [{"name": "Label"}]}})");
    // The outer and inner Panel start with different counts, 1 and 2, so a test can tell which of
    // the two an override reached.
    write(
        "prefabs/panel.json",
        R"({"root": {"name": "P", "components": [{"type": "Panel", "count": 1, "title": "prefab"}],
                       "children": [{"name": "Inner", "components": [{"type": "Panel", "count": 2}]}]}})");
    // This prefab contains itself. Writing it does no harm to the other tests, because it is read
    // only when a scene refers to it.
    write("prefabs/loop.json",
          R"({"root": {"name": "L", "children": [{"prefab": "prefabs/loop.json"}]}})");
  }
  ~SceneFiles() override { std::filesystem::remove_all(root); }

  // The stream is a temporary that is closed at the end of the statement, so the text is on disk
  // before the next line reads it.
  void write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
  // Parse errors and build errors both come back in the result's errors, so callers need a single
  // check. The blueprint dies on return, which means the tests look at nodes that have outlived
  // it.
  InstantiatedScene build(const std::string& text) {
    const SceneBlueprint bp = parseSceneBlueprint(root, "scenes/Test.json", text, "Test");
    return instantiateScene(bp, registry, nullptr, &world);
  }

  // Declared before the world, so it is constructed first and destroyed last; the world is handed
  // its address.
  TypeRegistry registry;
  World world;
  std::filesystem::path root;
};

TEST_F(SceneFiles, EveryFieldKindIsRead) {
  // The paths come in three forms. "/Canvas/Menu" starts at the scene roots, "../Menu" goes from
  // the Panel node up to Canvas and down to its sibling, and "." is the node that holds the
  // component.
  auto scene = build(R"({"nodes": [
    {"name": "Canvas", "position": [1, 2, 3], "rotation": [0, 90, 0], "tag": "ui", "children": [
      {"name": "Menu", "shown": false},
      {"prefab": "prefabs/button.json", "name": "Play", "position": [5, 0, 0]},
      {"name": "Panel", "components": [{"type": "Panel",
        "count": -3, "speed": 2.5, "flag": true, "title": "Park  here ", "mode": "tilt",
        "offset": [0, 1, 0], "tint": "#ff000080", "sprite": "button_round", "clip": "click",
        "screen": "../Menu", "target": "/Canvas/Play", "screens": ["/Canvas/Menu", "."],
        "days": [{"quantity": 100, "kind": "Coins", "icon": "/Canvas/Play/Label"}],
        "onClick": [{"target": "/Canvas/Play", "call": "Target.Press", "arg": "Play"},
                    {"target": "/Canvas/Play", "call": "Target.Count", "arg": 4}]}]}
    ]}]})");
  ASSERT_TRUE(scene.ok()) << scene.errors.front();
  Node* canvas = findInRoots(scene.roots, "/Canvas");
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->tag(), "ui");
  EXPECT_NEAR(canvas->localPosition().z, 3.0f, 1e-6f);
  // Rotations are in degrees: turning (0, 0, 1) by 90 about Y gives (sin 90, 0, cos 90) = (1, 0,
  // 0).
  EXPECT_NEAR((canvas->localRotation() * glm::vec3(0, 0, 1)).x, 1.0f, 1e-5f)
      << "yaw 90 turns +Z to +X";
  Node* panelNode = findInRoots(scene.roots, "/Canvas/Panel");
  Panel* p = panelNode->getComponent<Panel>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->count, -3);
  EXPECT_FLOAT_EQ(p->speed, 2.5f);
  EXPECT_TRUE(p->flag);
  // The double space and the trailing one must survive; text is not trimmed or collapsed.
  EXPECT_EQ(p->title, "Park  here ");
  EXPECT_EQ(p->mode, Mode::tilt);
  EXPECT_FLOAT_EQ(p->tint.r, 1.0f);
  // The last two hex digits are the alpha: 0x80 is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(p->tint.a, 128.0f / 255.0f, 1e-6f);
  EXPECT_EQ(p->sprite.name, "button_round");
  EXPECT_EQ(p->screen.get(), findInRoots(scene.roots, "/Canvas/Menu"));
  // The path names a node, but the field holds a component, so the reference has to end at the
  // Target on that node.
  EXPECT_EQ(p->target.get(), findInRoots(scene.roots, "/Canvas/Play")->getComponent<Target>());
  ASSERT_EQ(p->screens.size(), 2u);
  EXPECT_EQ(p->screens[1].get(), panelNode);
  ASSERT_EQ(p->days.size(), 1u);
  // Label exists only because the prefab was expanded, so this also shows that references inside
  // records can reach nodes a prefab brought in.
  EXPECT_EQ(p->days[0].icon->name(), "Label");
  Node* play = findInRoots(scene.roots, "/Canvas/Play");
  EXPECT_EQ(play->childCount(), 1u) << "the prefab brings its children";
  EXPECT_NEAR(play->localPosition().x, 5.0f, 1e-6f) << "the instance overrides the prefab";

  // The nodes are held by unique_ptr, so moving the roots changes their owner and not their
  // address; p stays valid afterwards. Paths must now be looked up through the world.
  world.adoptScene(std::move(scene.roots));
  invokeCalls(p->onClick, registry);
  // The calls run in list order. Press leaves "Play", then Count(4) replaces it with "4"; if the
  // second call were lost, "Play" would remain.
  EXPECT_EQ(world.find("/Canvas/Play")->getComponent<Target>()->got, "4");
}

TEST_F(SceneFiles, PrefabInstancesOverrideFieldsOfTheirNodes) {
  // "components" changes the prefab's root node, and "overrides" changes nodes below it, keyed by
  // their path from that root. In both, an entry of a type the node already has is merged into the
  // existing component.
  auto scene = build(R"({"nodes": [{"prefab": "prefabs/panel.json", "name": "Mine",
      "components": [{"type": "Panel", "count": 5}],
      "overrides": {"Inner": [{"type": "Panel", "title": "inner"}]}}]})");
  ASSERT_TRUE(scene.ok()) << scene.errors.front();
  Panel* root = findInRoots(scene.roots, "/Mine")->getComponent<Panel>();
  Panel* inner = findInRoots(scene.roots, "/Mine/Inner")->getComponent<Panel>();
  // One Panel and not two: the instance's entry was merged, not added beside the prefab's.
  EXPECT_EQ(findInRoots(scene.roots, "/Mine")->getComponents<Panel>().size(), 1u);
  EXPECT_EQ(root->count, 5);
  // Only the fields named in the instance change. Count went from 1 to 5, while the title still
  // comes from the prefab.
  EXPECT_EQ(root->title, "prefab");
  EXPECT_EQ(inner->count, 2);
  EXPECT_EQ(inner->title, "inner");

  // "Outer" matches nothing in the prefab. That has to be an error, or a renamed prefab node would
  // silently drop its overrides.
  auto broken = build(R"({"nodes": [{"prefab": "prefabs/panel.json",
      "overrides": {"Outer": [{"type": "Panel"}]}}]})");
  ASSERT_FALSE(broken.ok());
  EXPECT_EQ(broken.errors.front(),
            "scenes/Test.json: /nodes/0/overrides/Outer: no node Outer below this one");
}

TEST_F(SceneFiles, BrokenFilesNameFileAndPointer) {
  struct Row {
    const char* text;
    // Compared as a prefix, so a row may stop where the rest of the text depends on the machine,
    // as "cannot open " does.
    const char* message;
  };
  // Each message gives the file, then a JSON pointer to the offending value. List elements appear
  // by index: the 4 in ["/A", 4] is at /screens/1. The count 3000000000 is a whole number but lies
  // above 2147483647, so it gets a different message from 1.5. The loop row names
  // prefabs/loop.json and not the scene, because the reference that closes the circle is written
  // in that file.
  const Row rows[] = {
      {R"({"nodes": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       "scenes/Test.json: /nodes/0/components/0/type: unknown component Nope"},
      {R"({"nodes": [{"name": "A", "components": [{"type": "Panel", "cuont": 1}]}]})",
       "scenes/Test.json: /nodes/0/components/0/cuont: unknown field cuont of Panel"},
      {R"({"nodes": [{"name": "A", "components": [{"type": "Panel", "count": "three"}]}]})",
       "scenes/Test.json: /nodes/0/components/0/count: expected an int, got a string"},
      {R"({"nodes": [{"name": "A", "components": [{"type": "Panel", "count": 1.5}]}]})",
       "scenes/Test.json: /nodes/0/components/0/count: expected an int, got a number"},
      {R"({"nodes": [{"name": "A", "components": [{"type": "Panel", "count": 3000000000}]}]})",
       "scenes/Test.json: /nodes/0/components/0/count: 3000000000 does not fit a 32-bit int"},
      {R"({"nodes": [{"name": "A", "components": [{"type": "Panel", "screen": "/Missing"}]}]})",
       "scenes/Test.json: /nodes/0/components/0/screen: no node at /Missing"},
      {R"({"nodes": [{"name": "A", "components": [{"type": "Panel", "target": "/A"}]}]})",
       "scenes/Test.json: /nodes/0/components/0/target: the node at /A has no Target component"},
      {R"({"nodes": [{"name": "A", "components": [{"type": "Panel", "mode": "gyro"}]}]})",
       "scenes/Test.json: /nodes/0/components/0/mode: expected one of buttons, tilt, wheel, got "
       "\"gyro\""},
      {R"({"nodes": [{"name": "A", "components": [{"type": "Panel", "days": [{"quantity": 1, "kidn": "x"}]}]}]})",
       "scenes/Test.json: /nodes/0/components/0/days/0/kidn: unknown field kidn"},
      {R"({"nodes": [{"name": "A", "components": [{"type": "Panel", "screens": ["/A", 4]}]}]})",
       "scenes/Test.json: /nodes/0/components/0/screens/1: expected a node path, got an integer"},
      {R"({"nodes": [{"name": "A", "components": [{"type": "Panel", "tint": "red"}]}]})",
       "scenes/Test.json: /nodes/0/components/0/tint: expected a colour \"#rrggbb[aa]\" or [r, g, "
       "b(, a)], got \"red\""},
      {R"({"nodes": [{"name": "A", "components": [{"type": "Panel", "onClick": [{"target": "/A", "call": "Target.Count", "arg": "x"}]}]}]})",
       "scenes/Test.json: /nodes/0/components/0/onClick/0: Target.Count takes an int"},
      {R"({"nodes": [{"name": "A", "components": [{"type": "Panel", "onClick": [{"target": "/A", "call": "Target.Jump"}]}]}]})",
       "scenes/Test.json: /nodes/0/components/0/onClick/0: Target has no operation Jump"},
      {R"({"nodes": [{"name": "A", "position": [1, 2]}]})",
       "scenes/Test.json: /nodes/0/position: expected an array of 3 numbers, got [1,2]"},
      {R"({"nodes": [{"name": "A", "colour": 1}]})",
       "scenes/Test.json: /nodes/0/colour: unknown node key colour"},
      {R"({"nodes": [{"shown": true}]})", "scenes/Test.json: /nodes/0: a node needs a \"name\""},
      {R"({"nodes": [{"prefab": "prefabs/none.json"}]})",
       "scenes/Test.json: /nodes/0/prefab: cannot open "},
      {R"({"nodes": [{"prefab": "../secret.json"}]})",
       "scenes/Test.json: /nodes/0/prefab: a prefab path is relative to the asset folder and stays "
       "inside it: ../secret.json"},
      {R"({"nodes": [{"prefab": "prefabs/loop.json"}]})",
       "prefabs/loop.json: /root/children/0/prefab: prefab prefabs/loop.json includes itself"},
      {R"({"nodes": [)", "scenes/Test.json: /: not valid JSON"},
      {"2e222222222222222222", "scenes/Test.json: /: not valid JSON"},  // beyond a double
      {R"({"nodez": []})", "scenes/Test.json: /nodez: unknown key nodez"},
  };
  for (const Row& row : rows) {
    auto scene = build(row.text);
    ASSERT_FALSE(scene.ok()) << row.text;
    EXPECT_TRUE(scene.roots.empty()) << "nothing of a broken scene is kept";
    // rfind with position 0 can match only at the very start, which makes it a "starts with" test.
    EXPECT_EQ(scene.errors.front().rfind(row.message, 0), 0u)
        << "for " << row.text << "\n got: " << scene.errors.front();
  }
}

// Built a few nodes at a time, a scene comes out as built at once: the same tree, components
// made in the same order, references (forward ones too) resolved, and errors found at the end.
TEST_F(SceneFiles, BuildingInPiecesGivesTheSameSceneAsBuildingAtOnce) {
  // Makes 12 groups of 9 children, each child holding a Button with its Label: 12 + 108 + 108 +
  // 108 = 336 nodes. That is enough for a build to need many slices.
  std::string text = R"({"nodes": [)";
  for (int g = 0; g < 12; ++g) {
    text += g ? "," : "";
    text += R"({"name": "G)" + std::to_string(g) +
            R"(", "components": [{"type": "Made"}], "children": [)";
    for (int c = 0; c < 9; ++c) {
      text += c ? "," : "";
      // "/G11/C8" is the last child of the last group, so for nearly all the nodes it does not
      // exist yet when their Panel is made. "Button" is relative and must find each node's own
      // child.
      text +=
          R"({"name": "C)" + std::to_string(c) +
          R"(", "components": [{"type": "Made"}, {"type": "Panel", "screen": "/G11/C8", "target": "Button"}],
                  "children": [{"prefab": "prefabs/button.json"}]})";
    }
    text += "]}";
  }
  // Taken from the text while its node list is still open. The bad node comes last, after all the
  // good ones have been read.
  const std::string broken =
      text + R"(, {"name": "Bad", "components": [{"type": "Panel", "nope": 1}]}]})";
  text += "]}";
  // Lists the path and creation number of each Made, parents before children. Equal lists mean the
  // same tree shape and the same order of construction.
  const auto made = [](const std::vector<std::unique_ptr<Node>>& roots) {
    std::vector<std::pair<std::string, int>> out;
    std::function<void(const Node&)> walk = [&](const Node& n) {
      for (const auto* m : n.getComponents<Made>()) out.emplace_back(n.path(), m->order);
      for (const auto& child : n.children()) walk(*child);
    };
    for (const auto& r : roots) walk(*r);
    // Shifts the numbers to start from 0. The second build continues counting where the first
    // stopped, so without this two equal builds would never compare equal.
    const int first =
        out.empty() ? 0 : std::min_element(out.begin(), out.end(), [](auto& a, auto& b) {
                            return a.second < b.second;
                          })->second;
    for (auto& [path, order] : out) order -= first;
    return out;
  };
  const SceneBlueprint bp = parseSceneBlueprint(root, "scenes/Test.json", text, "Test");
  const InstantiatedScene whole = instantiateScene(bp, registry, nullptr, &world);
  ASSERT_TRUE(whole.ok()) << whole.errors.front();
  // Uses the same blueprint as the one-call build, so a difference can come only from building in
  // pieces.
  SceneBuilder builder(bp, registry, nullptr, &world);
  // Starts at 1 because the advance that returns true ends the loop without being counted. The
  // callback says the time is up whenever it is asked, which forces the smallest slices.
  int slices = 1;
  while (!builder.advance([] { return true; })) ++slices;
  const InstantiatedScene pieces = builder.take();
  ASSERT_TRUE(pieces.ok()) << pieces.errors.front();
  // A builder that ignored the callback would finish in the first slice and leave this at 1.
  EXPECT_GT(slices, 20) << "a slice stops soon after its time is up";
  EXPECT_EQ(made(pieces.roots), made(whole.roots));
  const Node* c3 = findInRoots(pieces.roots, "/G4/C3");
  ASSERT_NE(c3, nullptr);
  // Both builds have a node at /G11/C8. Comparing addresses within the pieces proves that the
  // reference does not lead into the other tree.
  EXPECT_EQ(c3->getComponent<Panel>()->screen.get(), findInRoots(pieces.roots, "/G11/C8"));
  EXPECT_EQ(&c3->getComponent<Panel>()->target->node(), findInRoots(pieces.roots, "/G4/C3/Button"));
  EXPECT_NE(findInRoots(pieces.roots, "/G11/C8/Button/Label"), nullptr);

  const SceneBlueprint bad = parseSceneBlueprint(root, "scenes/Test.json", broken, "Test");
  SceneBuilder failing(bad, registry, nullptr, &world);
  // The loop needs advance to return true for a broken scene as well; errors are read from take()
  // afterwards.
  while (!failing.advance([] { return true; })) {
  }
  const InstantiatedScene failed = failing.take();
  ASSERT_EQ(failed.errors.size(), 1U);
  EXPECT_NE(failed.errors.front().find("unknown field nope"), std::string::npos);
  EXPECT_TRUE(failed.roots.empty()) << "a scene with errors is thrown away whole";
}

TEST_F(SceneFiles, ManagerLoadsByNameAndIndexAndKeepsTheSceneOnErrors) {
  // The position in this list is the build index: First is 0, Second is 1, Broken is 2.
  write("scenes/scene_list.json", R"({"scenes": ["First", "Second", "Broken"]})");
  // Keep is marked to outlive the scene it came from, while One is there to disappear on the next
  // load.
  write("scenes/First.json",
        R"({"nodes": [{"name": "One"}, {"name": "Keep", "survivesLoads": true}]})");
  write("scenes/Second.json",
        R"({"nodes": [{"name": "Two", "components": [{"type": "Panel", "screen": "/Keep"}]}]})");
  // flag is a bool and 1 is a number, so this scene is valid JSON that fails to load.
  write("scenes/Broken.json",
        R"({"nodes": [{"name": "X", "components": [{"type": "Panel", "flag": 1}]}]})");
  SceneManager& scenes = world.scenes();
  scenes.setAssetRoot(root);
  // These calls return a list of errors, so empty means success.
  ASSERT_TRUE(scenes.readSceneList().empty());
  ASSERT_TRUE(scenes.loadNow("First").empty());
  EXPECT_EQ(scenes.activeSceneName(), "First");
  EXPECT_EQ(scenes.activeBuildIndex(), 0);

  scenes.load(1);
  EXPECT_NE(world.find("/One"), nullptr) << "a plain load waits for the end of the frame";
  // The queued load is carried out inside this call. One goes, Two arrives, and Keep remains for
  // Two's Panel to refer to.
  world.frame(0.016f);
  EXPECT_EQ(world.find("/One"), nullptr);
  ASSERT_NE(world.find("/Two"), nullptr);
  EXPECT_EQ(world.find("/Two")->getComponent<Panel>()->screen.get(), world.find("/Keep"))
      << "references reach surviving nodes";

  scenes.load("Broken");
  world.frame(0.016f);
  // The failed load replaces nothing: both the name and the nodes of Second are still in place.
  EXPECT_EQ(scenes.activeSceneName(), "Second");
  EXPECT_NE(world.find("/Two"), nullptr);

  // Makes the frame wait for the reading, so one frame is enough to reach 0.9. Without it the
  // number of frames would depend on thread timing, and the exact checks below could not hold.
  scenes.setWaitForBackgroundReads(true);
  auto job = scenes.loadInBackground("First");
  EXPECT_FLOAT_EQ(job->progress(), 0.0f);
  world.frame(0.016f);
  EXPECT_FLOAT_EQ(job->progress(), 0.9f) << "read, swapped in the next frame";
  EXPECT_EQ(scenes.activeSceneName(), "Second");
  world.frame(0.016f);
  EXPECT_TRUE(job->done());
  EXPECT_FALSE(job->failed());
  EXPECT_EQ(scenes.activeSceneName(), "First");
  EXPECT_EQ(world.find("/Keep")->parent(), nullptr);
  // First is loaded for the second time here. The Keep of the first load was never removed, and
  // the file brings another, so two roots share the name.
  int keeps = 0;
  for (const auto& r : world.roots()) keeps += r->name() == "Keep";
  EXPECT_EQ(keeps, 2) << "a surviving node stays and the scene brings its own copy";
}

}  // namespace
}  // namespace qv::scene

namespace qv::scene {
namespace {

// Does not ask for waiting on reads, so the number of frames is open and only its bounds are
// checked.
TEST(BackgroundLoad, FramesGoOnWhileTheFileIsRead) {
  const auto root =
      std::filesystem::temp_directory_path() / ("qv_bg_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "scenes");
  {
    // The inner block closes the stream. Without it the load could start on a file whose last part
    // is still in the buffer.
    std::ofstream out(root / "scenes/Big.json");
    out << R"({"nodes": [)";
    for (int i = 0; i < 2000; ++i) out << (i ? "," : "") << R"({"name": "N)" << i << R"("})";
    out << "]}";
  }
  TypeRegistry registry;
  World world(&registry);
  world.scenes().setAssetRoot(root);
  auto job = world.scenes().loadInBackground("Big");
  int frames = 0;
  // The cap turns a load that never finishes into a failed check instead of a hang. With 100
  // microseconds of sleep a frame, it allows at least ten seconds.
  while (!job->done() && frames < 100000) {
    world.frame(0.016f);
    ++frames;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  EXPECT_TRUE(job->done());
  // Done in the very first frame would mean that reading and swapping were not spread over frames.
  EXPECT_GE(frames, 2);
  EXPECT_EQ(world.roots().size(), 2000u);
  std::filesystem::remove_all(root);
}

// In a player's game, once the file is read, one frame builds the new scene's nodes and the
// next swaps them in: the old scene runs through the building frame. A scene with errors fails
// in the building frame and the old one stays.
TEST(BackgroundLoad, APlayersGameBuildsTheNodesInOneFrameAndSwapsThemInTheNext) {
  const auto root =
      std::filesystem::temp_directory_path() / ("qv_bg_split_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "scenes");
  std::ofstream(root / "scenes/Old.json") << R"({"nodes": [{"name": "Old"}]})";
  std::ofstream(root / "scenes/New.json") << R"({"nodes": [{"name": "New"}]})";
  // A name must be a string. The file reads as JSON, so the job still gets to 0.9 and fails only
  // when the nodes are built.
  std::ofstream(root / "scenes/Broken.json") << R"({"nodes": [{"name": 7}]})";
  TypeRegistry registry;
  World world(&registry);
  world.scenes().setAssetRoot(root);
  ASSERT_TRUE(world.scenes().loadNow("Old").empty());
  struct Case {
    const char* scene;
    bool fails;
  };
  // The order matters. New becomes active first, so the Broken case must then leave New, and not
  // Old, in place.
  for (const Case& c : {Case{"New", false}, Case{"Broken", true}}) {
    auto job = world.scenes().loadInBackground(c.scene);
    // Stops as soon as the file is read and before a building frame has run, so the next two
    // frames can be checked one by one.
    for (int i = 0; i < 100000 && job->progress() < 0.9f; ++i) {
      world.frame(0.016f);
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    ASSERT_FLOAT_EQ(job->progress(), 0.9f) << c.scene;
    // A copy, because the name has to be compared after the swap may have changed the active one.
    const std::string before = world.scenes().activeSceneName();
    world.frame(0.016f);  // builds
    // A failed job is done as well, so done alone does not mean that the scene arrived. New is
    // neither done nor failed at this point.
    EXPECT_EQ(job->done(), c.fails) << c.scene;
    EXPECT_EQ(job->failed(), c.fails) << c.scene;
    EXPECT_EQ(world.scenes().activeSceneName(), before) << c.scene << ": not swapped in yet";
    // Works because each of these scenes has a root node with the scene's own name.
    EXPECT_NE(world.find("/" + before), nullptr) << c.scene;
    world.frame(0.016f);  // swaps
    EXPECT_TRUE(job->done()) << c.scene;
    EXPECT_EQ(world.scenes().activeSceneName(), c.fails ? before : c.scene) << c.scene;
    // After New this is empty, and after Broken it holds that name.
    EXPECT_EQ(world.scenes().lastFailedScene(), c.fails ? c.scene : "") << c.scene;
    EXPECT_FALSE(world.scenes().loadPending()) << c.scene;
  }
  EXPECT_NE(world.find("/New"), nullptr);
  EXPECT_EQ(world.find("/Old"), nullptr);
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace qv::scene

namespace qv::scene {
namespace {

// With a build budget the nodes of a big scene are made over several frames while the old
// scene runs; the frame after the last piece swaps the whole scene in.
TEST(BackgroundLoad, ABuildBudgetSpreadsTheNodesOverFramesBeforeTheSwap) {
  const auto root =
      std::filesystem::temp_directory_path() / ("qv_bg_budget_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "scenes");
  std::ofstream(root / "scenes/Old.json") << R"({"nodes": [{"name": "Old"}]})";
  {
    std::ofstream out(root / "scenes/Big.json");
    out << R"({"nodes": [)";
    for (int i = 0; i < 3000; ++i) out << (i ? "," : "") << R"({"name": "N)" << i << R"("})";
    out << "]}";
  }
  TypeRegistry registry;
  World world(&registry);
  world.scenes().setAssetRoot(root);
  // So small a budget that 3000 nodes cannot fit in one frame. The test above sets none and gets
  // all its nodes built in a single frame.
  world.scenes().setBuildBudget(0.001);
  ASSERT_TRUE(world.scenes().loadNow("Old").empty());
  auto job = world.scenes().loadInBackground("Big");
  // Uses up the frames spent on reading, so that the count below covers building and the swap
  // alone.
  for (int i = 0; i < 100000 && job->progress() < 0.9f; ++i) {
    world.frame(0.016f);
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  int buildingFrames = 0;
  while (!job->done() && buildingFrames < 10000) {
    // Checked before each frame. The swap happens inside frame(), so the old scene must still be
    // there whenever the loop is entered.
    EXPECT_NE(world.find("/Old"), nullptr) << "the old scene runs while the new one is built";
    world.frame(0.016f);
    ++buildingFrames;
  }
  // Building in one go would take two frames, one to build and one to swap.
  EXPECT_GT(buildingFrames, 3);
  EXPECT_EQ(world.scenes().activeSceneName(), "Big");
  EXPECT_EQ(world.find("/Old"), nullptr);
  EXPECT_EQ(world.roots().size(), 3000U);
  // The last node in the file, so the final piece was not dropped.
  EXPECT_NE(world.find("/N2999"), nullptr);
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace qv::scene
