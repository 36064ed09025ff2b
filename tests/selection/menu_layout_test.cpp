// The real menu scene's selection screens, store, how-to-play page, dialogs and pop-ups on the
// window shapes players use: every button a thumb can hit (120 units at least), inside the
// window and clear of its neighbours, and every caption readable and inside its box.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/raster/glyph_atlas.h"
#include "platform/raster/system_font.h"
#include "platform/raster/text_layout.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_system.h"
#include "platform/ui_render/sprite_library.h"
#include "selection_world.h"
#include "support/label_fit.h"
#include "ui/ui_screens.h"

namespace quorvale {
namespace {

// Loads the menu scene with its sprite descriptions, puts it into one display state after another
// and measures the laid-out result. The fixture connects the sprite library to the scene loader,
// loads the scene and gives the world to a UI system. The tests then pick a screen, show or hide
// nodes and call update for a window size, and only after that read rectangles, because those
// belong to the last layout. One test walks the table of views and window shapes; another puts a
// long number into the coin counters. Load errors are kept in the fixture, so a test checks them
// before it touches a node.
const std::filesystem::path kAssets = std::filesystem::path(QV_SOURCE_DIR) / "assets";

class SpriteCatalog : public qv::scene::AssetCatalog {
 public:
  // Keeps only a reference, so the library must outlive the catalog. The fixture declares the
  // library first, which destroys it last.
  explicit SpriteCatalog(const qv::ui_render::SpriteLibrary& sprites) : sprites_(sprites) {}
  [[nodiscard]] bool hasSprite(std::string_view name) const override {
    return sprites_.contains(name);
  }
  // The fixture loads sprites but no clips, so each clip name is answered as present.
  [[nodiscard]] bool hasClip(std::string_view /*name*/) const override { return true; }

 private:
  const qv::ui_render::SpriteLibrary& sprites_;
};

// What is on screen: a screen of the stack and, over it, the nodes to show.
struct View {
  const char* what;
  std::int32_t screen;
  std::vector<std::string> shown;
  // Switched off before measuring and not switched on again afterwards, so a later view that needs
  // such a node must list it in shown.
  std::vector<std::string> hidden;
  bool takesTaps = true;  // false: a modal screen that lets nothing through
};

// The order matters because the views share one loaded scene. "purchase done" relies on the
// Success panel, which "purchase refused" then hides for good.
const std::vector<View>& views() {
  static const std::vector<View> all = {
      {"animal selection", 1, {}, {}},
      {"missions and levels", 2, {}, {}},
      {"mission pop-up", 2, {"/Canvas/Screens/LevelSelection/PopUp"}, {}},
      {"garage", 3, {}, {}},
      {"purchase done",
       3,
       {"/Canvas/Screens/Garage/Popup", "/Canvas/Screens/Garage/Popup/Panel/Success/Features"},
       {"/Canvas/Screens/Garage/Popup/Panel/Fail"}},
      {"purchase refused",
       3,
       {"/Canvas/Screens/Garage/Popup", "/Canvas/Screens/Garage/Popup/Panel/Fail"},
       {"/Canvas/Screens/Garage/Popup/Panel/Success"}},
      {"loading", 3, {"/Canvas/Screens/Garage/Loading"}, {}, false},
      {"store", 4, {}, {}},
      {"how to play", 5, {}, {}},
      {"settings", 0, {"/Canvas/Dialogs/Settings"}, {}},
      {"free coins", 0, {"/Canvas/Dialogs/FreeCoins", "/Canvas/Dialogs/FreeCoins/Panel/Ready"}, {}},
      {"daily result", 0, {"/Canvas/Dialogs/FreeCoins", "/Canvas/Dialogs/FreeCoins/Result"}, {}},
      {"exit", 0, {"/Canvas/Dialogs/Exit"}, {}},
  };
  return all;
}

class MenuLayoutTest : public ::testing::Test {
 protected:
  // The UI system is built from the menu's world, so menu has to stay declared above ui: members
  // are built in the order of declaration.
  MenuLayoutTest() : ui(*menu.game.world) {
    // Runs before the scene loads, since the catalog can only confirm sprites the library already
    // holds.
    spriteErrors = sprites.loadDir(kAssets / "sprites");
    auto& scenes = menu.game.world->scenes();
    scenes.setAssetRoot(kAssets);
    scenes.setAssetCatalog(&catalog);
    loadErrors = scenes.loadNow("Main_MenuS");
    // A scene that failed to load gets no frame; the tests stop on loadErrors instead.
    if (loadErrors.empty()) menu.frame();
  }
  template <class T>
  static void collect(const qv::scene::Node& node, std::vector<qv::scene::Node*>& out) {
    // A hidden node ends the descent, so its whole subtree is left out. What remains is listed
    // parent before child.
    if (!node.shownInHierarchy()) return;
    if (node.getComponent<T>() != nullptr) out.push_back(const_cast<qv::scene::Node*>(&node));
    for (const auto& child : node.children()) collect<T>(*child, out);
  }
  void setShown(const std::vector<std::string>& paths, bool shown) {
    for (const auto& p : paths) menu.node(p).setShown(shown);
  }
  bool textFits(const qv::ui::Label& label, const qv::ui::Rect& rect) {
    return fit.fits(label, rect);
  }

  // The label covers the image of the node it sits on: a badge or a button's face.
  bool fillsItsBadge(const qv::scene::Node& node, const qv::ui::Rect& box) {
    const qv::scene::Node* parent = node.parent();
    // Without a parent that carries an Image there is no badge, and the margin rule does not
    // apply.
    if (parent == nullptr || parent->getComponent<qv::ui::Image>() == nullptr) return false;
    const auto under = ui.canvasRect(*parent);
    // Only the left edge and the width are compared, each to within one unit. A label at x 10.5
    // and 200 wide on an image at x 10 and 200 wide counts as filling it; the height plays no
    // part.
    return under && std::abs(under->x - box.x) < 1.0f && std::abs(under->width - box.width) < 1.0f;
  }

  // Render components are registered beside the selection ones, as the real scene is loaded here
  // and not a small one built for the test.
  testing::UiWorld menu{[](qv::scene::TypeRegistry& r) {
    qv::render::registerRenderComponents(r);
    registerSelectionComponents(r);
  }};
  qv::ui_render::SpriteLibrary sprites;
  SpriteCatalog catalog{sprites};
  qv::ui::UiSystem ui;
  std::vector<std::string> spriteErrors, loadErrors;
  qv::testing::LabelFit fit;
};

TEST_F(MenuLayoutTest, TheSelectionSpritesDescribeWell) {
  for (const auto& e : spriteErrors) {
    // Only messages that mention selection.json fail here; errors about other sprite files pass
    // through this loop.
    EXPECT_EQ(e.find("selection.json"), std::string::npos) << e;
  }
  ASSERT_TRUE(loadErrors.empty()) << loadErrors.front();
}

// Visits each view in each window shape. The scene is loaded once per test, so every view starts
// from what the one before it left behind.
TEST_F(MenuLayoutTest, ButtonsAreLargeInsideAndApartAndTextReadsOnEveryWindowShape) {
  ASSERT_TRUE(loadErrors.empty()) << loadErrors.front();
  auto& stack = menu.component<UIScreens>("/Canvas/Screens");
  // The shapes run from 4:3 (1024x768, ratio 1.33) to very wide (2400x1080, ratio 2.22), so both a
  // narrow and a stretched canvas are laid out.
  const glm::vec2 windows[] = {{1920, 1080}, {1280, 720}, {2400, 1080},
                               {2778, 1284}, {1024, 768}, {1920, 1200}};
  for (const View& view : views()) {
    stack.setScreen(view.screen);
    setShown(view.shown, true);
    setShown(view.hidden, false);
    for (const glm::vec2 window : windows) {
      SCOPED_TRACE(std::string(view.what) + " at " + std::to_string(int(window.x)) + "x" +
                   std::to_string(int(window.y)));
      // Lays the canvas out for this window. The rectangles read below depend on it, so it must
      // come after the nodes are shown or hidden.
      ui.update(window, {});
      const qv::ui::Rect canvas = *ui.canvasRect(menu.node("/Canvas"));
      std::vector<qv::scene::Node*> buttons;
      collect<qv::ui::Button>(menu.node("/Canvas"), buttons);
      std::vector<std::pair<qv::scene::Node*, qv::ui::Rect>> live;
      for (auto* node : buttons) {
        // A button that cannot be reached, such as one beneath a modal, is neither measured nor
        // kept for the overlap check. Otherwise a dialog's buttons would clash with those of the
        // screen under it.
        if (!ui.reachable(*node)) continue;
        const qv::ui::Rect r = *ui.canvasRect(*node);
        EXPECT_GE(r.width, 120.0f) << node->path();
        EXPECT_GE(r.height, 120.0f) << node->path();
        EXPECT_GE(r.x, canvas.x) << node->path();
        EXPECT_GE(r.y, canvas.y) << node->path();
        EXPECT_LE(r.x + r.width, canvas.x + canvas.width) << node->path();
        EXPECT_LE(r.y + r.height, canvas.y + canvas.height) << node->path();
        // Compares the button with those accepted before it, so each pair is checked once. Shared
        // edges are allowed: a button ending at x 300 and another starting at 300 are apart.
        for (const auto& [other, o] : live) {
          const bool apart = r.x + r.width <= o.x || o.x + o.width <= r.x ||
                             r.y + r.height <= o.y || o.y + o.height <= r.y;
          EXPECT_TRUE(apart) << node->path() << " overlaps " << other->path();
        }
        live.emplace_back(node, r);
      }
      // The loading view must leave no reachable button, and the other views at least one. This
      // also keeps the checks above from passing on an empty list.
      EXPECT_EQ(!live.empty(), view.takesTaps);
      std::vector<qv::scene::Node*> images;
      // Covers images under Screens only; those of the dialogs are not held to the window's edges
      // here.
      collect<qv::ui::Image>(menu.node("/Canvas/Screens"), images);
      for (auto* node : images) {
        const qv::ui::Rect r = *ui.canvasRect(*node);
        // One unit of slack on each side absorbs rounding in the layout.
        EXPECT_TRUE(r.x >= canvas.x - 1.0f && r.y >= canvas.y - 1.0f &&
                    r.x + r.width <= canvas.x + canvas.width + 1.0f &&
                    r.y + r.height <= canvas.y + canvas.height + 1.0f)
            << node->path() << " is drawn outside the window: " << r.y << " + " << r.height
            << " of " << canvas.height;
      }
      std::vector<qv::scene::Node*> labels;
      collect<qv::ui::Label>(menu.node("/Canvas"), labels);
      for (auto* node : labels) {
        const auto& label = *node->getComponent<qv::ui::Label>();
        // A label without text draws nothing to read, so neither its size nor its fit is judged.
        if (label.text().empty()) continue;
        EXPECT_GE(label.fontSize, 40.0f) << node->path();
        const qv::ui::Rect box = *ui.canvasRect(*node);
        EXPECT_TRUE(textFits(label, box)) << node->path() << ": " << label.text();
        if (fillsItsBadge(*node, box)) {
          // A caption on a badge keeps a margin: touching the badge's rim reads as spilling.
          const float margin = label.fontSize * 0.25f;
          // Narrows the box at the sides only. At font size 40 the margin is 10, so a box 200 wide
          // leaves 180 for the text.
          const qv::ui::Rect inner{box.x + margin, box.y, box.width - 2.0f * margin, box.height};
          EXPECT_TRUE(textFits(label, inner))
              << node->path() << ": " << label.text() << " touches its badge's rim";
        }
      }
    }
    // Takes this view's pop-up or dialog away again, so that it does not cover the next view.
    setShown(view.shown, false);
  }
}

// The balance label's text width, laid out as the label would be drawn.
TEST_F(MenuLayoutTest, ASixDigitBalanceFitsEveryCoinPillClearOfItsRoundEnds) {
  ASSERT_TRUE(loadErrors.empty()) << loadErrors.front();
  auto& stack = menu.component<UIScreens>("/Canvas/Screens");
  // Counts the measured pills, so that a renamed node cannot turn the test into one that checks
  // nothing.
  int pills = 0;
  for (std::int32_t screen = 0; screen <= 5; ++screen) {
    stack.setScreen(screen);
    for (const glm::vec2 window : {glm::vec2{1280, 720}, glm::vec2{2400, 1080}}) {
      ui.update(window, {});
      std::vector<qv::scene::Node*> labels;
      collect<qv::ui::Label>(menu.node("/Canvas"), labels);
      for (auto* node : labels) {
        // A coin pill is recognised by its shape in the tree: a label named "Count" whose parent
        // also has a child named "Icon".
        if (node->name() != "Count" || node->parent() == nullptr) continue;
        const qv::scene::Node& pill = *node->parent();
        const qv::scene::Node* icon = pill.findChild("Icon");
        if (icon == nullptr) continue;
        SCOPED_TRACE(node->path() + " at " + std::to_string(int(window.x)));
        auto& label = *node->getComponent<qv::ui::Label>();
        // An own copy of the text, taken before setText replaces it, so the label can be given
        // back its balance below.
        const std::string shown(label.text());
        label.setText("999999");
        qv::raster::GlyphAtlas& atlas = fit.atlasFor(label);
        const qv::ui::Rect box = *ui.canvasRect(*node);
        const qv::ui::Rect outer = *ui.canvasRect(pill);
        const qv::ui::Rect coin = *ui.canvasRect(*icon);
        EXPECT_TRUE(textFits(label, box));
        const float width = qv::raster::layoutText(label.text(), atlas, {}).bounds.w;
        // Takes the digits as centred in the box: half the width to each side gives their left and
        // right ends. In a pill 90 high whose right edge is at 400, they must end by 370.
        const float centre = box.x + box.width * 0.5f;
        // The pill's ends are half circles: the digits stay a third of its height from the rim.
        EXPECT_LE(centre + width * 0.5f, outer.x + outer.width - outer.height / 3.0f);
        // The left end has to clear the coin picture, which sits inside the pill.
        EXPECT_GE(centre - width * 0.5f, coin.x + coin.width);
        label.setText(shown);
        ++pills;
      }
    }
  }
  EXPECT_GT(pills, 0);
}

}  // namespace
}  // namespace quorvale
