// Layout and draw list cost of a busy menu: 500 buttons with captions in 50 panels.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/register_ui.h"
#include "platform/ui/ui_animation.h"
#include "platform/ui/ui_system.h"

namespace {

using qv::ui::RectTransform;

// Builds a fixed menu tree and times two paths through the UI system: producing the draw list, and
// handling a pointer update. Menu owns the registry, world and UI system, and creates the nodes
// once, before timing. The tree holds one canvas, 50 panels, 500 buttons and 500 captions, 1,051
// nodes in all.
constexpr int kPanels = 50;
constexpr int kButtonsPerPanel = 10;

RectTransform& place(qv::scene::Node& node, glm::vec2 position, glm::vec2 size) {
  auto& rt = node.addComponent<RectTransform>();
  rt.setAnchor({0.0f, 0.0f});
  rt.pivot = {0.0f, 0.0f};
  rt.position = position;
  rt.size = size;
  return rt;
}

// The member order matters: world takes the registry's address and ui takes world, so each is
// built after what it uses and destroyed before it. The UI types are registered before the first
// node is created.
struct Menu {
  explicit Menu(bool animated) : world(&registry), ui(world) {
    qv::ui::registerUiComponents(registry);
    auto& canvas = world.createNode("Canvas");
    canvas.addComponent<qv::ui::Canvas>();
    for (int p = 0; p < kPanels; ++p) {
      auto& panel = canvas.addChild("Panel" + std::to_string(p));
      // Ten panels to a row: p = 23 is column 3, row 2, placed at (570, 420).
      place(panel, {static_cast<float>(p % 10) * 190.0f, static_cast<float>(p / 10) * 210.0f},
            {180.0f, 200.0f});
      panel.addComponent<qv::ui::Image>();
      for (int b = 0; b < kButtonsPerPanel; ++b) {
        auto& button = panel.addChild("Button" + std::to_string(b));
        // The tenth button starts at 5 + 9 * 19 = 176 and ends at 194, inside the panel's height
        // of 200.
        place(button, {5.0f, 5.0f + static_cast<float>(b) * 19.0f}, {170.0f, 18.0f});
        button.addComponent<qv::ui::Image>().sprite.name = "button";
        button.addComponent<qv::ui::Button>();
        if (animated)
          button.addComponent<qv::ui::UiAnimation>().kind = qv::ui::AnimationKind::pulse;
        auto& caption = button.addChild("Caption");
        caption.addComponent<RectTransform>().stretchToParent();
        caption.addComponent<qv::ui::Label>().setText("Level " + std::to_string(b));
      }
    }
  }
  qv::scene::TypeRegistry registry;
  qv::scene::World world;
  qv::ui::UiSystem ui;
};

void BM_LayoutAndDrawList(benchmark::State& state) {
  // Argument 0 gives a still menu, 1 puts a pulse animation on every button.
  Menu menu(state.range(0) != 0);
  std::size_t items = 0;
  for (auto _ : state) {
    const auto& list = menu.ui.buildDrawList();
    items = list.items.size();
    benchmark::DoNotOptimize(list.vertices.data());
  }
  state.counters["items"] = static_cast<double>(items);
  state.counters["nodes"] = static_cast<double>(menu.ui.lastLayout().entries.size());
}
BENCHMARK(BM_LayoutAndDrawList)->Arg(0)->Arg(1)->ArgName("animated")->Unit(benchmark::kMicrosecond);

// A frame with a tap: layout, hit test and routing, the button's click included.
void BM_UpdateWithTap(benchmark::State& state) {
  Menu menu(false);
  // Panel 49 starts at (1710, 840) and its button 2 spans y 883 to 901, which takes in 900.
  const glm::vec2 at{1800.0f, 900.0f};  // a button of the last panel: the deepest search
  bool down = true;
  for (auto _ : state) {
    // Passes alternate between press and release, so a whole tap takes two iterations and the
    // reported time averages both halves.
    const qv::ui::PointerState pointer{0, at, down, down, !down};
    menu.ui.update({1920.0f, 1080.0f}, {&pointer, 1});
    down = !down;
  }
}
BENCHMARK(BM_UpdateWithTap)->Unit(benchmark::kMicrosecond);

}  // namespace
