// The gameplay HUD of the mission scenes on the window shapes players use, from 4:3 to 21:9,
// in each steering layout: no two of its controls, bars and gauges overlap, all of them lie
// inside the window, the clear view that the bay arrow is seen through is left to the road
// (only the objective banner may lie over it, and the pointer gives way to it), and the
// coins, the timer and the sensors' reading fit their boxes at their longest.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gameplay/driving_controls.h"
#include "gameplay/pad_placement.h"
#include "gameplay_world.h"
#include "platform/raster/glyph_atlas.h"
#include "platform/raster/system_font.h"
#include "platform/raster/text_layout.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/label.h"
#include "platform/ui/pointer_target.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "platform/ui_render/sprite_library.h"
#include "support/sprite_catalog.h"

namespace quorvale {
namespace {

const std::filesystem::path kAssets = std::filesystem::path(QV_SOURCE_DIR) / "assets";

using qv::testing::SpriteCatalog;

struct Piece {
  qv::scene::Node* node;
  qv::ui::Rect rect;
};

bool overlap(const qv::ui::Rect& a, const qv::ui::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

qv::ui::Rect unite(const qv::ui::Rect& a, const qv::ui::Rect& b) {
  return qv::ui::Rect::fromMinMax(glm::min(a.min(), b.min()), glm::max(a.max(), b.max()));
}

class HudLayout : public ::testing::TestWithParam<int> {
 protected:
  HudLayout() : catalog(sprites) {
    sprites.loadDir(kAssets / "sprites");
    auto& scenes = w.game.world->scenes();
    scenes.setAssetRoot(kAssets);
    // The mission scenes are written by the build from the level plans.
    scenes.setGeneratedSceneFolder(std::filesystem::path(QV_BUILD_DIR) / "assets" / "scenes");
    scenes.setAssetCatalog(&catalog);
    auto& gc = Game_Controller::Instance();
    gc.selected_Level = 1;
    gc.selected_vechicle = 0;
    loadErrors = scenes.loadNow("Mission" + std::to_string(GetParam()));
    if (loadErrors.empty()) w.frames(2);
  }

  // What is drawn or pressed: a node with a graphic or a pointer target, taken with all it
  // draws below it; nodes that only group others are looked into.
  bool drawn(const qv::scene::Node& node) const {
    for (const auto& c : node.components()) {
      if (!c->isActiveAndEnabled()) continue;
      if (dynamic_cast<const qv::ui::PointerTarget*>(c.get()) != nullptr) return true;
      if (const auto* label = dynamic_cast<const qv::ui::Label*>(c.get())) {
        if (!label->text().empty()) return true;
      } else if (dynamic_cast<const qv::ui::Graphic*>(c.get()) != nullptr) {
        return true;
      }
    }
    return false;
  }
  std::optional<qv::ui::Rect> extent(const qv::scene::Node& node) const {
    if (!node.shownInHierarchy()) return std::nullopt;
    std::optional<qv::ui::Rect> out;
    if (drawn(node)) out = w.ui->canvasRect(node);
    for (const auto& child : node.children()) {
      if (auto r = extent(*child)) out = out ? unite(*out, *r) : *r;
    }
    return out;
  }
  void collect(qv::scene::Node& node, std::vector<Piece>& out) const {
    if (!node.shownInHierarchy() || node.name() == "Pointer") return;
    if (drawn(node)) {
      if (auto r = extent(node)) out.push_back({&node, *r});
      return;
    }
    for (const auto& child : node.children()) collect(*child, out);
  }

  void steer(const std::string& layout) {
    const bool wheel = layout == "wheel";
    const bool tilt = layout == "tilt";
    w.node("/HUD/Pad/Buttons").setShown(!wheel && !tilt);
    w.node("/HUD/Pad/Wheel").setShown(wheel);
    w.node("/HUD/Pad/Tilt").setShown(tilt);
    // The pad puts the brake back by its layout offset, so that it sits right on any shape.
    auto& brake = w.component<qv::ui::RectTransform>("/HUD/Pad/Brake");
    if (!brakeOffset) brakeOffset = brake.position;
    brake.position = *brakeOffset;
    if (tilt) {
      movePadNode(w.node("/HUD/Pad/Brake"), DrivingControls::kTiltBrakePoint, *w.game.world);
    }
  }
  bool fits(const std::string& path, const std::string& text) {
    auto& label = w.component<qv::ui::Label>(path);
    auto& atlas = atlases[{label.bold, label.fontSize}];
    if (!atlas) {
      atlas = std::make_unique<qv::raster::GlyphAtlas>(
          qv::raster::systemFont(qv::raster::kUiFontFamily, label.bold),
          static_cast<int>(label.fontSize));
    }
    const qv::ui::Rect box = *w.ui->canvasRect(w.node(path));
    qv::raster::TextLayoutOptions options;
    options.boxWidth = box.width;
    options.boxHeight = box.height;
    options.wrap = label.wrap;
    return qv::raster::layoutText(text, *atlas, options).fits;
  }

  testing::GameplayWorld w;
  qv::ui_render::SpriteLibrary sprites;
  SpriteCatalog catalog;
  std::vector<std::string> loadErrors;
  std::optional<glm::vec2> brakeOffset;
  std::map<std::pair<bool, float>, std::unique_ptr<qv::raster::GlyphAtlas>> atlases;
};

TEST_P(HudLayout, NothingOverlapsAndEverythingIsInsideOnEveryWindowShape) {
  ASSERT_TRUE(loadErrors.empty()) << loadErrors.front();
  w.node("/HUD/Aids/Sensors").setShown(true);  // as near an obstacle
  const glm::vec2 windows[] = {{1024, 768},  {1280, 720},  {1600, 720}, {2400, 1080},
                               {2520, 1080}, {1920, 1200}, {2778, 1284}};
  std::vector<qv::scene::Node*> roots{&w.node("/HUD")};
  if (auto* status = w.game.world->find("/StatusHud")) roots.push_back(status);
  for (const char* layout : {"buttons", "wheel", "tilt"}) {
    for (const glm::vec2 window : windows) {
      SCOPED_TRACE(std::string(layout) + " at " + std::to_string(int(window.x)) + "x" +
                   std::to_string(int(window.y)));
      w.ui->update(window, {});
      steer(layout);
      w.ui->update(window, {});
      const qv::ui::Rect canvas = *w.ui->canvasRect(w.node("/HUD"));
      std::vector<Piece> pieces;
      for (auto* root : roots) {
        for (const auto& child : root->children()) collect(*child, pieces);
      }
      ASSERT_GT(pieces.size(), 15u);
      const qv::ui::Rect clear = *w.ui->canvasRect(w.node("/HUD/Aids/ClearView"));
      EXPECT_GT(clear.width, 500.0f);
      EXPECT_GT(clear.height, 350.0f);
      for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Piece& p = pieces[i];
        EXPECT_GE(p.rect.x, canvas.x) << p.node->path();
        EXPECT_GE(p.rect.y, canvas.y) << p.node->path();
        EXPECT_LE(p.rect.x + p.rect.width, canvas.x + canvas.width) << p.node->path();
        EXPECT_LE(p.rect.y + p.rect.height, canvas.y + canvas.height) << p.node->path();
        if (p.node->path() != "/HUD/Objective") {
          EXPECT_FALSE(overlap(p.rect, clear)) << p.node->path() << " covers the clear view";
        }
        for (std::size_t j = 0; j < i; ++j) {
          EXPECT_FALSE(overlap(p.rect, pieces[j].rect))
              << p.node->path() << " overlaps " << pieces[j].node->path();
        }
      }
      EXPECT_TRUE(fits("/HUD/TopBar/Coins/Amount", "999999"));
      EXPECT_TRUE(fits("/HUD/TopBar/TimeBar/Left", "120"));
      EXPECT_TRUE(fits("/HUD/TopBar/TimeBar/Seconds", "120"));
      EXPECT_TRUE(fits("/HUD/Aids/Sensors/Distance", "FRONT 1.9 m"));
      EXPECT_TRUE(fits("/HUD/Aids/Pointer/Distance", "999 m"));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Missions, HudLayout, ::testing::Values(1, 2, 3),
                         [](const auto& param) { return "Mission" + std::to_string(param.param); });

}  // namespace
}  // namespace quorvale
