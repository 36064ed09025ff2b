/*
 * Loads the real Main_MenuS scene from the assets folder and checks it as the player would meet
 * it: what is shown at the start, which labels are shared, and how every screen and dialog is laid
 * out on several window shapes. The fixture loads the scene and runs its first frame in the
 * constructor, keeping any errors in lists, and each test asserts that the load went well before
 * it relies on node paths. The tests then switch screens through UIScreens, and the layout test
 * has UiSystem compute the rectangles for a window before it reads them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "menus/main_menu_ui.h"
#include "platform/raster/glyph_atlas.h"
#include "platform/raster/system_font.h"
#include "platform/raster/text_layout.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_system.h"
#include "platform/ui_render/sprite_library.h"
#include "selection/register_selection.h"
#include "support/label_fit.h"
#include "ui/top_bar_ui.h"
#include "ui/ui_screens.h"
#include "ui/ui_world.h"

namespace quorvale {
namespace {

const std::filesystem::path kAssets = std::filesystem::path(QV_SOURCE_DIR) / "assets";

// The game's sprites by name; clips are the sound generator's and are checked by the
// play-throughs, which load the scene in the real game.
class SpriteCatalog : public qv::scene::AssetCatalog {
 public:
  // Only a reference is kept, so the library must outlive the catalog. It may still be empty at
  // this point, because each lookup asks the library afresh.
  explicit SpriteCatalog(const qv::ui_render::SpriteLibrary& sprites) : sprites_(sprites) {}
  [[nodiscard]] bool hasSprite(std::string_view name) const override {
    return sprites_.contains(name);
  }
  [[nodiscard]] bool hasClip(std::string_view /*name*/) const override { return true; }

 private:
  const qv::ui_render::SpriteLibrary& sprites_;
};

class MenuScene : public ::testing::Test {
 protected:
  // The order matters: component types are registered as the world is built, then the sprites are
  // loaded and the catalog is handed over, and only then is the scene read, so names can be looked
  // up in a filled library.
  MenuScene()
      : menu([](qv::scene::TypeRegistry& r) {
          qv::render::registerRenderComponents(r);
          registerSelectionComponents(r);
        }),
        ui(*menu.game.world) {
    spriteErrors = sprites.loadDir(kAssets / "sprites");
    auto& scenes = menu.game.world->scenes();
    scenes.setAssetRoot(kAssets);
    scenes.setAssetCatalog(&catalog);
    listErrors = scenes.readSceneList();
    loadErrors = scenes.loadNow("Main_MenuS");
    // A scene that failed to load gets no frame. The tests stop at their own assert and print the
    // first error.
    if (loadErrors.empty()) menu.frame();
  }
  UIScreens& stack() const { return menu.component<UIScreens>("/Canvas/Screens"); }
  // Every node below `root` that is shown and carries a T.
  template <class T>
  std::vector<qv::scene::Node*> shownWith(const qv::scene::Node& root) const {
    std::vector<qv::scene::Node*> out;
    collect<T>(root, out);
    return out;
  }
  template <class T>
  static void collect(const qv::scene::Node& node, std::vector<qv::scene::Node*>& out) {
    // A hidden node hides everything below it, so the walk can drop the whole branch here.
    if (!node.shownInHierarchy()) return;
    if (node.getComponent<T>() != nullptr) out.push_back(const_cast<qv::scene::Node*>(&node));
    for (const auto& child : node.children()) collect<T>(*child, out);
  }

  // Members are built in this order and destroyed in reverse. The catalog refers to the sprites
  // and the UI system to the menu's world, so each must come after what it uses.
  qv::ui_render::SpriteLibrary sprites;
  SpriteCatalog catalog{sprites};
  testing::UiWorld menu;
  qv::ui::UiSystem ui;
  std::vector<std::string> spriteErrors, listErrors, loadErrors;
};

TEST_F(MenuScene, LoadsWithEverySpriteItNamesAndStartsOnTheMainMenu) {
  for (const auto& e : spriteErrors) {
    // Searching backwards from position 0 can only match at the start, so this is a prefix test:
    // errors from menu.json fail here, while those from other sheets are let through.
    EXPECT_EQ(e.rfind("sprites/menu.json", 0), std::string::npos) << e;
  }
  // The message after << is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(listErrors.empty()) << listErrors.front();
  ASSERT_TRUE(loadErrors.empty()) << loadErrors.front();
  const auto& list = menu.game.world->scenes().sceneList();
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(menu.game.world->scenes().buildIndexOf("Main_MenuS"), list.front() == "Splash" ? 1 : 0)
      << "the splash, when there is one, comes first";

  ASSERT_EQ(stack().ref_screens.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(stack().ref_screens[i]->shownInHierarchy(), i == 0) << "screen " << i;
  }
  EXPECT_TRUE(menu.shown("/Canvas/TopBar/Exit"));
  EXPECT_FALSE(menu.shown("/Canvas/TopBar/Back"));
  for (const char* d : {"Settings", "FreeCoins", "Exit"}) {
    EXPECT_FALSE(menu.shown(std::string("/Canvas/Dialogs/") + d)) << d;
  }
  EXPECT_EQ(menu.game.prefs->getInt("MyGold"), 500);
}

TEST_F(MenuScene, TheMainMenuAndTheStackShareTheCoinLabels) {
  ASSERT_TRUE(loadErrors.empty()) << loadErrors.front();
  const auto& mainMenu = menu.component<MainMenuUI>("/Canvas/Screens/MainMenu");
  // The pointers are compared, not the texts: both components must write to the very same label,
  // or one could show an old amount.
  EXPECT_EQ(mainMenu.ref_car_selection_reward, stack().ref_car_selection_reward);
  EXPECT_EQ(mainMenu.ref_level_selection_reward, stack().ref_level_selection_reward);
  EXPECT_EQ(mainMenu.ref_main_menue_reward, stack().ref_main_menue_reward);
  // Each coin label sits two levels below its screen: car selection on screen 3, level selection
  // on screen 2, the main menu on screen 0.
  EXPECT_EQ(stack().ref_car_selection_reward->node().parent()->parent(),
            stack().ref_screens[3].get());
  EXPECT_EQ(stack().ref_level_selection_reward->node().parent()->parent(),
            stack().ref_screens[2].get());
  EXPECT_EQ(stack().ref_main_menue_reward->node().parent()->parent(), stack().ref_screens[0].get());
}

// The main menu brings its own light shade over the street and puts the scene's backdrop and
// vignette away; every other screen gets them back (the garage's stage keeps the backdrop away
// for its own lights), whichever way the player goes.
TEST_F(MenuScene, OnlyTheMainMenuPutsTheBackdropAndVignetteAway) {
  ASSERT_TRUE(loadErrors.empty()) << loadErrors.front();
  // The main menu is entered from screens 1, 3 and 5, and the garage, screen 3, from 2 and 0, so a
  // state left over from the previous screen would show up.
  for (const std::int32_t screen : {0, 1, 0, 2, 3, 0, 3, 4, 5, 0}) {
    SCOPED_TRACE("screen " + std::to_string(screen));
    stack().setScreen(screen);
    EXPECT_EQ(menu.shown("/Canvas/Backdrop"), screen != 0 && screen != 3);
    EXPECT_EQ(menu.shown("/Canvas/Vignette"), screen != 0);
  }
}

// What the player sees at once: one screen (or one dialog over it) and the top bar.
struct View {
  std::string what;
  std::int32_t screen;
  const char* dialog;  // null: none
};

TEST_F(MenuScene, ButtonsAreLargeReachableAndApartAndTextIsReadableOnEveryWindowShape) {
  ASSERT_TRUE(loadErrors.empty()) << loadErrors.front();
  // The shapes run from 4:3 (1024x768) to 20:9 (2400x1080).
  const glm::vec2 windows[] = {{1920, 1080}, {1280, 720}, {2400, 1080},
                               {2778, 1284}, {1024, 768}, {1920, 1200}};
  std::vector<View> views;
  views.reserve(9);
  // Six screens and three dialogs over the main menu make nine views, each laid out in all six
  // windows.
  for (std::int32_t s = 0; s < 6; ++s) views.push_back({"screen " + std::to_string(s), s, nullptr});
  for (const char* d : {"Settings", "FreeCoins", "Exit"}) views.push_back({d, 0, d});

  qv::testing::LabelFit fit;
  auto textFits = [&](const qv::ui::Label& label, const qv::ui::Rect& rect) {
    return fit.fits(label, rect);
  };

  for (const glm::vec2 window : windows) {
    for (const View& view : views) {
      SCOPED_TRACE(view.what + " at " + std::to_string(int(window.x)) + "x" +
                   std::to_string(int(window.y)));
      stack().setScreen(view.screen);
      if (view.dialog) menu.node(std::string("/Canvas/Dialogs/") + view.dialog).setShown(true);
      // The layout must be computed after the screen and dialog are switched, since the rectangles
      // read below come from this update.
      ui.update(window, {});
      const qv::ui::Rect canvas = *ui.canvasRect(menu.node("/Canvas"));

      const auto buttons = shownWith<qv::ui::Button>(menu.node("/Canvas"));
      std::vector<std::pair<qv::scene::Node*, qv::ui::Rect>> live;
      for (auto* node : buttons) {
        if (!ui.reachable(*node)) continue;
        const qv::ui::Rect r = *ui.canvasRect(*node);
        EXPECT_GE(r.width, 120.0f) << node->path();
        EXPECT_GE(r.height, 120.0f) << node->path();
        EXPECT_GE(r.x, canvas.x) << node->path();
        EXPECT_GE(r.y, canvas.y) << node->path();
        EXPECT_LE(r.x + r.width, canvas.x + canvas.width) << node->path();
        EXPECT_LE(r.y + r.height, canvas.y + canvas.height) << node->path();
        // A button joins the list only after this loop, so it is never compared with itself and
        // each pair is checked once.
        for (const auto& [other, o] : live) {
          // Touching edges count as apart: a button from x 0 with width 120 and a neighbour
          // starting at x 120 pass, since 120 <= 120.
          const bool apart = r.x + r.width <= o.x || o.x + o.width <= r.x ||
                             r.y + r.height <= o.y || o.y + o.height <= r.y;
          EXPECT_TRUE(apart) << node->path() << " overlaps " << other->path();
        }
        live.emplace_back(node, r);
      }
      if (view.dialog) {
        const auto& dialog = menu.node(std::string("/Canvas/Dialogs/") + view.dialog);
        EXPECT_FALSE(live.empty()) << "a dialog can be closed";
        for (const auto& [node, rect] : live) {
          bool inside = false;
          // Climbs from the button to the root, so a button at any depth below the dialog counts
          // as inside it.
          for (const auto* n = node; n; n = n->parent()) inside = inside || n == &dialog;
          EXPECT_TRUE(inside) << node->path() << " takes taps behind the dialog";
        }
      } else {
        EXPECT_GE(live.size(), 5u) << "the top bar's buttons at least";
      }

      for (auto* node : shownWith<qv::ui::Label>(menu.node("/Canvas"))) {
        const auto& label = *node->getComponent<qv::ui::Label>();
        if (label.text().empty()) continue;
        EXPECT_GE(label.fontSize, 40.0f) << node->path();
        EXPECT_TRUE(textFits(label, *ui.canvasRect(*node))) << node->path() << ": " << label.text();
      }
      // Puts this view's dialog away, so the next view shows no dialog but its own.
      if (view.dialog) menu.node(std::string("/Canvas/Dialogs/") + view.dialog).setShown(false);
    }
  }
}

}  // namespace
}  // namespace quorvale
