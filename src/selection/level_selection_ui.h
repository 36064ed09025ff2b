#pragma once
// Level_SelectionUI: the level list of screen 2, below the mission list. Levels are numbered from
// 1. Level 1 is always open; level n + 1 opens once "LevelsComplete<n>" holds 1 (any other value
// keeps it locked). The keys carry no mission number, so the locks are the same in every mission.
//
// Every show of the screen moves the highlight back to level 1, selects level 1 and redraws the
// locks from the store, and the stars: each tile of a level completed in the selected mission
// shows the most stars it has earned there ("Mission<m>Level<n>Stars", 1 to 3). A tap on an open
// level runs the click sequence, then highlights it and makes it Game_Controller.selected_Level;
// locked levels cannot be tapped because their button is disabled. "Next" leads on to the garage
// through ActionHandler::setUIScreen.
//
// The lock redraw is forgiving in one direction only: an entry that cannot be marked locked (no
// button, no lock image) is skipped and the redraw goes on; one that cannot be marked open ends
// the redraw with an error in the log.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/field_codec.h"
#include "platform/scene/node.h"
#include "platform/scene/ref.h"
#include "platform/scene/value_types.h"
#include "ui/base_ui.h"

namespace qv::scene {
class TypeRegistry;
}
namespace qv::ui {
class Label;
}

namespace quorvale {

// One level button of the list, filled in the scene.
struct Levels_Meta {
  qv::scene::Ref<qv::scene::Node> ref_level;    // carries a Button and the Image it recolours
  qv::scene::Ref<qv::scene::Node> ref_lockImg;  // shown while the level is locked
  // The row of star images of the tile, shown once the level has earned stars in the selected
  // mission; its children are the stars, left to right. Optional.
  qv::scene::Ref<qv::scene::Node> ref_stars;
  qv::SpriteRef NormalSprite;
  qv::SpriteRef ClickedSprite;  // the highlight
};

class Level_SelectionUI : public BaseUI {
 public:
  qv::scene::Ref<qv::scene::Node> LoadingScreen;  // hidden when the screen starts
  qv::scene::Ref<qv::ui::Label> ref_level_selection_reward;
  std::vector<Levels_Meta> ref_total_levels;
  qv::SpriteRef StarSprite;    // a star earned, on the tiles
  qv::SpriteRef NoStarSprite;  // one still to earn

  using BaseUI::ButtonClicked;
  // Starts the click sequence for level `levelNO` (from 1).
  void ButtonClicked(std::int32_t levelNO);
  // Starts the click sequence of a named button ("Next").
  void BasicButtonClick(std::string name);

  // Writes "MyGold" into the screen's coin display.
  void showCoins() const;
  [[nodiscard]] std::int32_t highlightedLevel() const { return current_level_Cliked; }

  void onEnabled() override;
  void onFirstFrame() override;

  static void registerType(qv::scene::TypeRegistry& registry);

 private:
  void changeSprite(std::int32_t levelno);
  void unlockedLevels() const;
  void showStars() const;
  void showStarsOf(const Levels_Meta& level, std::int32_t stars) const;
  void markOpen(const Levels_Meta& level) const;
  void markLocked(const Levels_Meta& level) const;
  void setLevelSprite(std::int32_t levelno, bool highlighted) const;

  std::int32_t pre_level_Cliked = 0;
  std::int32_t current_level_Cliked = 0;
};

}  // namespace quorvale

namespace qv::scene {
template <>
struct RecordFields<quorvale::Levels_Meta> {
  static void describe(RecordBuilder<quorvale::Levels_Meta>& b) {
    b.field("ref_level", &quorvale::Levels_Meta::ref_level)
        .field("ref_lockImg", &quorvale::Levels_Meta::ref_lockImg)
        .field("ref_stars", &quorvale::Levels_Meta::ref_stars)
        .field("NormalSprite", &quorvale::Levels_Meta::NormalSprite)
        .field("ClickedSprite", &quorvale::Levels_Meta::ClickedSprite);
  }
};
}  // namespace qv::scene
