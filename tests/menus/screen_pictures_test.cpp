// Every screen as the player sees it, drawn by the game's own services with software GL at a
// 16:9 and a wide phone size, and kept as a PNG under the build's test-output/screen_pictures/.
// On each picture: every caption fits its box and draws nowhere outside it, no two buttons a
// finger can reach overlap, nothing is laid out outside the window, and in the garage each
// vehicle shows, lit, clear of every button, at several turns of its stand; so does the main
// menu's turning car, and the main menu offers a single Exit.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "app/game_app.h"
#include "app/game_services.h"
#include "core/game_controller.h"
#include "core/process_statics.h"
#include "gameplay/gameplay_canvas_panel.h"
#include "platform/raster/glyph_atlas.h"
#include "platform/raster/system_font.h"
#include "platform/raster/text_layout.h"
#include "platform/render/image.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/scene/node.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_system.h"
#include "support/label_fit.h"
#include "ui/ui_screens.h"

namespace quorvale {
namespace {

namespace fs = std::filesystem;
using qv::scene::Node;

const fs::path kOutput = fs::path(QV_BUILD_DIR) / "test-output" / "screen_pictures";

// The game process around one scene, drawing every frame at `size`.
class PictureSession {
 public:
  PictureSession(const std::string& scene, glm::ivec2 size) : size_(size) {
    resetProcessStatics();
    folder_ = qv::app::makeThrowawayDataDir();
    qv::app::Options options;
    options.headless = true;
    options.dataDir = (folder_ / "data").string();
    options.width = size.x;
    options.height = size.y;
    options.screenshot = "wanted";  // keeps the renderer drawing every frame
    const auto paths = qv::app::findAssetPaths(QV_SOURCE_DIR "/assets", QV_BUILD_DIR "/quorvale");
    qv::app::registerAllComponents(registry_);
    world_ = std::make_unique<qv::scene::World>(&registry_);
    services_ = std::make_unique<qv::app::GameServices>(options, paths, *world_);
    qv::app::useAssetPaths(world_->scenes(), paths);
    world_->scenes().setWaitForBackgroundReads(true);
    services_->prefs().setInt("FirstInstall", 1);
    Game_Controller::Instance().selected_Level = 1;
    const auto errors = world_->scenes().loadNow(scene);
    if (!errors.empty()) error_ = errors.front();
  }
  ~PictureSession() {
    world_->destroyAllNodes();
    services_.reset();
    world_.reset();
    resetProcessStatics();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  PictureSession(const PictureSession&) = delete;
  PictureSession& operator=(const PictureSession&) = delete;

  [[nodiscard]] const std::string& error() const { return error_; }
  // Each frame is drawn: long waits take long frames.
  void frames(int n, float seconds = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) {
      services_->beginFrame();
      world_->frame(seconds);
      services_->endFrame(seconds);
    }
  }
  // The frame drawn again as the scene stands now, without time moving on.
  qv::render::Image redraw() {
    services_->renderSystem().render();
    return services_->renderSystem().renderer()->readPixels();
  }
  Node& node(const std::string& path) {
    Node* n = world_->find(path);
    if (n == nullptr) throw std::runtime_error("no node at " + path);
    return *n;
  }
  template <class T>
  T& component(const std::string& path) {
    T* c = node(path).getComponent<T>();
    if (c == nullptr) throw std::runtime_error("no component at " + path);
    return *c;
  }
  qv::scene::World& world() { return *world_; }
  qv::ui::UiSystem& ui() { return services_->ui(); }
  [[nodiscard]] glm::ivec2 size() const { return size_; }

 private:
  glm::ivec2 size_;
  fs::path folder_;
  qv::scene::TypeRegistry registry_;
  std::unique_ptr<qv::scene::World> world_;
  std::unique_ptr<qv::app::GameServices> services_;
  std::string error_;
};

// A UI rect in window pixels: canvas units times the canvas's scale.
struct PixelBox {
  int x0, y0, x1, y1;
  [[nodiscard]] bool contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

template <class T>
void collect(const Node& node, std::vector<Node*>& out) {
  if (!node.shownInHierarchy()) return;
  if (node.getComponent<T>() != nullptr) out.push_back(const_cast<Node*>(&node));
  for (const auto& child : node.children()) collect<T>(*child, out);
}

template <class T>
std::vector<Node*> shownWith(qv::scene::World& world) {
  std::vector<Node*> out;
  for (const auto& root : world.roots()) {
    if (root->getComponent<qv::ui::Canvas>() != nullptr) collect<T>(*root, out);
  }
  return out;
}

float canvasScale(PictureSession& s, const Node& node) {
  for (const Node* n = &node; n != nullptr; n = n->parent()) {
    if (const auto* canvas = n->getComponent<qv::ui::Canvas>()) {
      return canvas->scaleFor(glm::vec2(s.size()));
    }
  }
  return 1.0f;
}

PixelBox pixelBox(PictureSession& s, const Node& node, float grow = 0.0f) {
  const qv::ui::Rect r = *s.ui().canvasRect(node);
  const float k = canvasScale(s, node);
  return {static_cast<int>((r.x - grow) * k), static_cast<int>((r.y - grow) * k),
          static_cast<int>((r.x + r.width + grow) * k + 1.0f),
          static_cast<int>((r.y + r.height + grow) * k + 1.0f)};
}

bool differs(const qv::render::Image& a, const qv::render::Image& b, int x, int y) {
  const auto p = a.at(x, y);
  const auto q = b.at(x, y);
  return std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 24;
}

class Checks {
 public:
  explicit Checks(PictureSession& s) : s_(s) {}

  // Each caption's text fits its box as laid out, and what the captions draw (the picture with
  // them against the picture without them) stays inside their boxes, outline and shadow allowed.
  void captionsStayInTheirBoxes(const qv::render::Image& shot) {
    std::vector<Node*> labels = shownWith<qv::ui::Label>(s_.world());
    std::vector<PixelBox> boxes;
    std::vector<std::string> texts;
    for (Node* node : labels) {
      auto& label = *node->getComponent<qv::ui::Label>();
      texts.push_back(label.text());
      if (label.text().empty()) continue;
      const qv::ui::Rect rect = *s_.ui().canvasRect(*node);
      EXPECT_TRUE(fits(label, rect)) << node->path() << ": \"" << label.text() << "\"";
      boxes.push_back(pixelBox(s_, *node, label.fontSize * 0.15f + 6.0f));
    }
    for (Node* node : labels) node->getComponent<qv::ui::Label>()->setText("");
    const qv::render::Image bare = s_.redraw();
    for (std::size_t i = 0; i < labels.size(); ++i) {
      labels[i]->getComponent<qv::ui::Label>()->setText(texts[i]);
    }
    std::vector<bool> allowed(static_cast<std::size_t>(shot.width) * shot.height, false);
    for (const PixelBox& b : boxes) {
      for (int y = std::max(b.y0, 0); y < std::min(b.y1, shot.height); ++y) {
        for (int x = std::max(b.x0, 0); x < std::min(b.x1, shot.width); ++x) {
          allowed[static_cast<std::size_t>(y) * shot.width + x] = true;
        }
      }
    }
    int outside = 0;
    int firstX = -1, firstY = -1;
    for (int y = 0; y < shot.height; ++y) {
      for (int x = 0; x < shot.width; ++x) {
        if (allowed[static_cast<std::size_t>(y) * shot.width + x] || !differs(shot, bare, x, y)) {
          continue;
        }
        if (outside++ == 0) {
          firstX = x;
          firstY = y;
        }
      }
    }
    EXPECT_LE(outside, 8) << outside << " text pixels outside every caption's box, the first at "
                          << firstX << "," << firstY;
  }

  // Captions that sit one over the other (a figure and the word under it) have boxes apart.
  void boxesApart(const std::vector<std::pair<std::string, std::string>>& pairs) {
    for (const auto& [upper, lower] : pairs) {
      const PixelBox a = pixelBox(s_, s_.node(upper));
      const PixelBox b = pixelBox(s_, s_.node(lower));
      const bool apart =
          a.x1 <= b.x0 + 1 || b.x1 <= a.x0 + 1 || a.y1 <= b.y0 + 1 || b.y1 <= a.y0 + 1;
      EXPECT_TRUE(apart) << upper << " (" << a.y0 << " to " << a.y1 << ") overlaps " << lower
                         << " (" << b.y0 << " to " << b.y1 << ")";
    }
  }

  // The buttons a finger can reach lie inside the window and apart from each other; a screen
  // that takes taps has some.
  void buttonsApartAndInside(bool takesTaps) {
    const glm::vec2 window(s_.size());
    std::vector<std::pair<Node*, PixelBox>> live;
    for (Node* node : shownWith<qv::ui::Button>(s_.world())) {
      if (!s_.ui().reachable(*node)) continue;
      const PixelBox b = pixelBox(s_, *node);
      EXPECT_TRUE(b.x0 >= -1 && b.y0 >= -1 && b.x1 <= window.x + 2 && b.y1 <= window.y + 2)
          << node->path() << " reaches outside the window";
      for (const auto& [other, o] : live) {
        const bool apart =
            b.x1 <= o.x0 + 1 || o.x1 <= b.x0 + 1 || b.y1 <= o.y0 + 1 || o.y1 <= b.y0 + 1;
        EXPECT_TRUE(apart) << node->path() << " overlaps " << other->path();
      }
      live.emplace_back(node, b);
    }
    EXPECT_EQ(!live.empty(), takesTaps) << live.size() << " buttons can be reached";
  }

  // Every picture and caption on show is laid out inside the window.
  void nothingOutsideTheWindow() {
    const glm::vec2 window(s_.size());
    for (Node* node : shownWith<qv::ui::Graphic>(s_.world())) {
      const PixelBox b = pixelBox(s_, *node);
      EXPECT_TRUE(b.x0 >= -2 && b.y0 >= -2 && b.x1 <= window.x + 3 && b.y1 <= window.y + 3)
          << node->path() << " is laid out at " << b.x0 << "," << b.y0 << " to " << b.x1 << ","
          << b.y1 << " in a " << window.x << "x" << window.y << " window";
    }
  }

 private:
  bool fits(const qv::ui::Label& label, const qv::ui::Rect& rect) { return fit_.fits(label, rect); }

  PictureSession& s_;
  qv::testing::LabelFit fit_;
};

// One screen: the scene it lives in and how to bring it up once the scene runs.
struct Screen {
  const char* name;
  const char* scene;
  std::function<void(PictureSession&)> bringUp;
  bool takesTaps = true;  // false: a screen with nothing to tap (the splash, a loading screen)
  std::vector<std::pair<std::string, std::string>> apart =
      {};  // captions whose boxes must not meet
};

std::function<void(PictureSession&)> stackScreen(std::int32_t index,
                                                 std::vector<std::string> shown = {}) {
  return [index, shown](PictureSession& s) {
    s.component<UIScreens>("/Canvas/Screens").setScreen(index);
    s.frames(2);  // the screen's first frame sets it up (the garage hides its loading screen)
    for (const auto& path : shown) s.node(path).setShown(true);
  };
}

// The level running for half a second, then `act` on its HUD and `settle` seconds.
std::function<void(PictureSession&)> hud(const std::function<void(GamePlayCanvasPanel&)>& act,
                                         float settle = 0.0f) {
  return [act, settle](PictureSession& s) {
    s.frames(5, 0.1f);
    act(s.component<GamePlayCanvasPanel>("/HUD"));
    s.frames(static_cast<int>(settle / 0.1f), 0.1f);
  };
}

const std::vector<Screen>& screens() {
  static const std::vector<Screen> all = {
      {"splash", "Splash", [](PictureSession&) {}, false},
      {"main_menu", "Main_MenuS", stackScreen(0)},
      {"animals", "Main_MenuS", stackScreen(1)},
      {"missions_levels", "Main_MenuS", stackScreen(2)},
      {"mission_popup", "Main_MenuS", stackScreen(2, {"/Canvas/Screens/LevelSelection/PopUp"})},
      {"garage", "Main_MenuS", stackScreen(3)},
      {"garage_purchase", "Main_MenuS",
       stackScreen(3, {"/Canvas/Screens/Garage/Popup", "/Canvas/Screens/Garage/Popup/Panel/Fail"})},
      {"store", "Main_MenuS", stackScreen(4)},
      {"how_to_play", "Main_MenuS", stackScreen(5)},
      {"settings", "Main_MenuS", stackScreen(0, {"/Canvas/Dialogs/Settings"})},
      {"daily_reward", "Main_MenuS",
       stackScreen(0, {"/Canvas/Dialogs/FreeCoins", "/Canvas/Dialogs/FreeCoins/Panel/Ready"})},
      {"exit", "Main_MenuS", stackScreen(0, {"/Canvas/Dialogs/Exit"})},
      {"loading", "Main_MenuS", stackScreen(3, {"/Canvas/Screens/Garage/Loading"}), false},
      {"hud", "Mission1", hud([](GamePlayCanvasPanel&) {})},
      {"pause",
       "Mission1",
       hud([](GamePlayCanvasPanel& p) { p.ButtonClicked("Pause"); }),
       true,
       {{"/HUD/Pause/Panel/Remaining", "/HUD/Pause/Panel/Unit"}}},
      {"level_settings", "Mission1", hud([](GamePlayCanvasPanel& p) { p.Setting_Panel(); })},
      {"level_complete", "Mission1", hud([](GamePlayCanvasPanel& p) { p.GameCompleted(); }, 3.0f)},
      {"level_failed", "Mission1", hud([](GamePlayCanvasPanel& p) { p.GameFailed(); }, 3.0f)},
  };
  return all;
}

class ScreenPictures : public ::testing::TestWithParam<glm::ivec2> {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    fs::create_directories(kOutput);
  }
  [[nodiscard]] std::string suffix() const {
    return fmt::format("{}x{}", GetParam().x, GetParam().y);
  }
};

TEST_P(ScreenPictures, EveryScreenKeepsItsTextInsideItsButtonsApartAndItsPartsInTheWindow) {
  for (const Screen& screen : screens()) {
    SCOPED_TRACE(fmt::format("{} at {}", screen.name, suffix()));
    PictureSession session(screen.scene, GetParam());
    ASSERT_TRUE(session.error().empty()) << session.error();
    session.frames(3);
    screen.bringUp(session);
    session.frames(3);
    const qv::render::Image shot = session.redraw();
    ASSERT_FALSE(shot.empty());
    EXPECT_TRUE(qv::render::savePng(
        (kOutput / fmt::format("{}_{}.png", screen.name, suffix())).string(), shot));
    Checks checks(session);
    checks.captionsStayInTheirBoxes(shot);
    checks.boxesApart(screen.apart);
    checks.buttonsApartAndInside(screen.takesTaps);
    checks.nothingOutsideTheWindow();
  }
}

// Each vehicle alone on the stand, turned four ways: its pixels (the picture with it against the
// picture without it) cover a good part of the view, are lit, and lie under no button.
TEST_P(ScreenPictures, EveryGarageVehicleShowsLitAndClearOfTheButtons) {
  PictureSession session("Main_MenuS", GetParam());
  ASSERT_TRUE(session.error().empty()) << session.error();
  session.frames(3);
  session.component<UIScreens>("/Canvas/Screens").setScreen(3);
  session.frames(3);
  std::vector<std::pair<Node*, PixelBox>> buttons;
  for (Node* node : shownWith<qv::ui::Button>(session.world())) {
    if (session.ui().reachable(*node)) buttons.emplace_back(node, pixelBox(session, *node));
  }
  ASSERT_FALSE(buttons.empty());
  Node& stand = session.node("/Canvas/Screens/Garage/Stage/Stand");
  const int pixels = GetParam().x * GetParam().y;
  for (int vehicle = 0; vehicle < 6; ++vehicle) {
    Node& model = session.node(fmt::format("/Canvas/Screens/Garage/Stage/Stand/Model{}", vehicle));
    for (const auto& other : stand.children()) other->setShown(other.get() == &model);
    for (const float degrees : {0.0f, 90.0f, 200.0f, 330.0f}) {
      SCOPED_TRACE(fmt::format("vehicle {} turned {} degrees at {}", vehicle, degrees, suffix()));
      stand.setLocalRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)));
      const qv::render::Image with = session.redraw();
      model.setShown(false);
      const qv::render::Image without = session.redraw();
      model.setShown(true);
      if (degrees == 330.0f) {
        EXPECT_TRUE(qv::render::savePng(
            (kOutput / fmt::format("garage_vehicle{}_{}.png", vehicle, suffix())).string(), with));
      }
      int car = 0;
      double value = 0.0;  // the brightest channel: a lit red is as bright as a lit white
      std::map<Node*, int> covered;
      for (int y = 0; y < with.height; ++y) {
        for (int x = 0; x < with.width; ++x) {
          if (!differs(with, without, x, y)) continue;
          ++car;
          const auto p = with.at(x, y);
          value += std::max({p[0], p[1], p[2]});
          for (const auto& [node, box] : buttons) covered[node] += box.contains(x, y);
        }
      }
      EXPECT_GT(car, pixels / 60) << "the vehicle shows on the stand";
      if (car > 0) {
        EXPECT_GT(value / car, 100.0) << "the vehicle is lit, not dark on the stage";
      }
      for (const auto& [node, n] : covered) {
        EXPECT_EQ(n, 0) << node->path() << " lies over " << n << " of the vehicle's pixels";
      }
    }
  }
}

// The main menu's car on its turntable, turned four ways. Its outline in the street alone (the
// canvas put away, with it against without it) is a good part of the view and lies under no
// button; with the menu drawn over it nearly all of it still shows, and lit.
TEST_P(ScreenPictures, TheMainMenuCarShowsLitAndClearOfTheButtons) {
  PictureSession session("Main_MenuS", GetParam());
  ASSERT_TRUE(session.error().empty()) << session.error();
  session.frames(3);
  std::vector<std::pair<Node*, PixelBox>> buttons;
  for (Node* node : shownWith<qv::ui::Button>(session.world())) {
    if (session.ui().reachable(*node)) buttons.emplace_back(node, pixelBox(session, *node));
  }
  ASSERT_FALSE(buttons.empty());
  Node& canvas = session.node("/Canvas");
  Node& turntable = session.node("/Turntable");
  Node& car = session.node("/Turntable/Car");
  const int pixels = GetParam().x * GetParam().y;
  // The car stands at 30 degrees on the turntable: 60 and 240 show it side on, at its longest.
  for (const float degrees : {0.0f, 60.0f, 150.0f, 240.0f}) {
    SCOPED_TRACE(fmt::format("turntable at {} degrees at {}", degrees, suffix()));
    turntable.setLocalRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)));
    const qv::render::Image shown = session.redraw();
    car.setShown(false);
    const qv::render::Image hidden = session.redraw();
    canvas.setShown(false);
    const qv::render::Image streetWithout = session.redraw();
    car.setShown(true);
    const qv::render::Image streetWith = session.redraw();
    canvas.setShown(true);
    if (degrees == 60.0f) {
      EXPECT_TRUE(qv::render::savePng(
          (kOutput / fmt::format("main_menu_car_{}.png", suffix())).string(), shown));
    }
    int outline = 0;
    int showing = 0;
    double value = 0.0;  // the brightest channel of what the player sees of the car
    std::map<Node*, int> covered;
    for (int y = 0; y < shown.height; ++y) {
      for (int x = 0; x < shown.width; ++x) {
        if (!differs(streetWith, streetWithout, x, y)) continue;
        ++outline;
        for (const auto& [node, box] : buttons) covered[node] += box.contains(x, y);
        if (!differs(shown, hidden, x, y)) continue;
        ++showing;
        const auto p = shown.at(x, y);
        value += std::max({p[0], p[1], p[2]});
      }
    }
    EXPECT_GT(outline, pixels / 30) << "the car is a good part of the view";
    EXPECT_GE(showing, outline * 9 / 10) << "of the car's " << outline << " pixels";
    if (showing > 0) {
      EXPECT_GT(value / showing, 110.0) << "the car is lit, not murky";
    }
    for (const auto& [node, n] : covered) {
      EXPECT_EQ(n, 0) << node->path() << " lies over " << n << " of the car's pixels";
    }
  }
}

bool leadsToExit(const qv::ui::Button& button) {
  return std::any_of(button.onClick.begin(), button.onClick.end(), [](const qv::scene::Call& c) {
    const auto* name = std::get_if<std::string>(&c.arg);
    return name != nullptr && *name == "Exit";
  });
}

// On the main menu a finger reaches one Exit, and it opens the exit dialog.
TEST_P(ScreenPictures, TheMainMenuOffersOneExitThatOpensTheExitDialog) {
  PictureSession session("Main_MenuS", GetParam());
  ASSERT_TRUE(session.error().empty()) << session.error();
  session.frames(3);
  std::vector<Node*> exits;
  for (Node* node : shownWith<qv::ui::Button>(session.world())) {
    if (session.ui().reachable(*node) && leadsToExit(*node->getComponent<qv::ui::Button>())) {
      exits.push_back(node);
    }
  }
  ASSERT_EQ(exits.size(), 1u) << "the first Exit is " << (exits.empty() ? "-" : exits[0]->path());
  Node& dialog = session.node("/Canvas/Dialogs/Exit");
  EXPECT_FALSE(dialog.shownInHierarchy());
  EXPECT_TRUE(exits[0]->getComponent<qv::ui::Button>()->click());
  session.frames(30);
  EXPECT_TRUE(dialog.shownInHierarchy()) << "after " << exits[0]->path();
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreenPictures,
                         ::testing::Values(glm::ivec2{1280, 720}, glm::ivec2{2400, 1080}),
                         [](const ::testing::TestParamInfo<glm::ivec2>& size) {
                           return fmt::format("{}x{}", size.param.x, size.param.y);
                         });

}  // namespace
}  // namespace quorvale
