/*
 * Keeps the level tiles in line with saved progress and with the level last tapped. onEnabled
 * returns the selection to level 1 and redraws locks and stars from the store, while a tap passes
 * through the click sequence to changeSprite and then to selected_Level. Levels count from 1 but
 * entries of ref_total_levels from 0, so the code shifts by one between them. The lock helpers
 * throw when a node is missing, whereas setLevelSprite logs and returns.
 */
#include "selection/level_selection_ui.h"

#include <stdexcept>
#include <utility>

#include "core/action_handler.h"
#include "core/game_controller.h"
#include "core/saved_state_keys.h"
#include "platform/log/log.h"
#include "platform/prefs/pref_store.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "selection/scene_access.h"
#include "ui/ui_screens.h"

namespace quorvale {
namespace {

// Throws instead of returning null, which leaves it to unlockedLevels to decide which failures are
// swallowed.
qv::ui::Button& buttonOf(const Levels_Meta& level) {
  qv::scene::Node* node = level.ref_level.getIfAlive();
  if (node == nullptr)
    throw std::runtime_error("a level's button is " + level.ref_level.describe());
  auto* button = node->getComponent<qv::ui::Button>();
  if (button == nullptr) throw std::runtime_error(node->path() + " has no Button");
  return *button;
}

qv::scene::Node& lockOf(const Levels_Meta& level) {
  qv::scene::Node* node = level.ref_lockImg.getIfAlive();
  if (node == nullptr) {
    throw std::runtime_error("a level's lock image is " + level.ref_lockImg.describe());
  }
  return *node;
}

}  // namespace

void Level_SelectionUI::onEnabled() {
  // 0 means nothing has been highlighted yet; passing it on would only make setLevelSprite log a
  // refused index of -1.
  if (current_level_Cliked != 0) setLevelSprite(current_level_Cliked, false);
  current_level_Cliked = 1;
  setLevelSprite(1, true);
  Game_Controller::Instance().selected_Level = 1;
  unlockedLevels();
  showStars();
}

void Level_SelectionUI::onFirstFrame() {
  showCoins();
  selection::setShown(*this, LoadingScreen, false, "LoadingScreen");
  pre_level_Cliked = 1;
  current_level_Cliked = 1;
  changeSprite(1);
  auto& controller = Game_Controller::Instance();
  controller.ref_Level_SelectionUI = this;
  controller.totalLevels = static_cast<std::int32_t>(ref_total_levels.size());
}

void Level_SelectionUI::showCoins() const {
  selection::setText(*this, ref_level_selection_reward,
                     std::to_string(selection::prefsOf(*this).getInt(keys::kMyGold, 0)),
                     "ref_level_selection_reward");
}

void Level_SelectionUI::unlockedLevels() const {
  const auto& prefs = selection::prefsOf(*this);
  // Entry n is level n + 1, opened by the completion of level n; level 1 is never touched and
  // the last level's key opens nothing.
  for (std::size_t n = 1; n < ref_total_levels.size(); ++n) {
    const Levels_Meta& level = ref_total_levels[n];
    if (prefs.getInt(keys::levelsCompleteKey(static_cast<std::int32_t>(n)), 0) == 1) {
      // This call is outside the try: a missing button or lock image throws out of this method and
      // of onEnabled, so later levels are not redrawn and showStars does not run.
      markOpen(level);
      continue;
    }
    try {
      markLocked(level);
    } catch (const std::exception&) {
      // A level that cannot show its lock stays as the scene drew it; the others still get theirs.
    }
  }
}

void Level_SelectionUI::showStars() const {
  const auto& prefs = selection::prefsOf(*this);
  const std::int32_t mission = Game_Controller::Instance().selected_Mission;
  for (std::size_t n = 0; n < ref_total_levels.size(); ++n) {
    const auto level = static_cast<std::int32_t>(n + 1);
    showStarsOf(ref_total_levels[n], prefs.getInt(keys::levelStarsKey(mission, level), 0));
  }
}

void Level_SelectionUI::showStarsOf(const Levels_Meta& level, std::int32_t stars) const {
  qv::scene::Node* row = level.ref_stars.getIfAlive();
  if (row == nullptr) return;  // a tile without stars
  // A level with no saved stars reads as 0, which hides its row.
  row->setShown(stars > 0);
  for (std::size_t i = 0; i < row->childCount(); ++i) {
    if (auto* star = row->child(i).getComponent<qv::ui::Image>()) {
      // With 2 stars, children 0 and 1 get StarSprite and child 2 gets NoStarSprite. std::cmp_less
      // compares the unsigned i with the signed count by value, so a negative count fills none. A
      // child without an Image is skipped but still uses up its position.
      star->sprite = std::cmp_less(i, stars) ? StarSprite : NoStarSprite;
    }
  }
}

void Level_SelectionUI::markOpen(const Levels_Meta& level) const {
  buttonOf(level).setEnabled(true);
  lockOf(level).setShown(false);
}

void Level_SelectionUI::markLocked(const Levels_Meta& level) const {
  // The button is disabled before the lock is looked up, so a level without a lock image cannot be
  // tapped even though lockOf then throws.
  buttonOf(level).setEnabled(false);
  lockOf(level).setShown(true);
}

void Level_SelectionUI::changeSprite(std::int32_t levelno) {
  qv::log::info(std::to_string(levelno));
  pre_level_Cliked = current_level_Cliked;
  // Clearing comes before highlighting, so tapping the current level again still ends with it
  // highlighted.
  setLevelSprite(pre_level_Cliked, false);
  current_level_Cliked = levelno;
  setLevelSprite(levelno, true);
}

void Level_SelectionUI::setLevelSprite(std::int32_t levelno, bool highlighted) const {
  // Widening to 64 bits before the subtraction keeps the lowest int32 value from overflowing.
  if (!selection::checkIndex(*this, std::int64_t{levelno} - 1, ref_total_levels.size(),
                             "level entry for level")) {
    return;
  }
  const Levels_Meta& level = ref_total_levels[static_cast<std::size_t>(levelno - 1)];
  qv::scene::Node* node = level.ref_level.getIfAlive();
  auto* image = node != nullptr ? node->getComponent<qv::ui::Image>() : nullptr;
  if (image == nullptr) {
    qv::log::errorf("{}: level {} has no button image to {}", describe(), levelno,
                    highlighted ? "highlight" : "clear");
    return;
  }
  image->sprite = highlighted ? level.ClickedSprite : level.NormalSprite;
}

void Level_SelectionUI::ButtonClicked(std::int32_t levelNO) {
  startClickSequence([this, levelNO] {
    // Checked before changeSprite, which would otherwise clear the old highlight and store a
    // number that has no tile.
    if (!selection::checkIndex(*this, std::int64_t{levelNO} - 1, ref_total_levels.size(),
                               "level entry for level")) {
      return;
    }
    changeSprite(levelNO);
    Game_Controller::Instance().selected_Level = levelNO;
  });
}

void Level_SelectionUI::BasicButtonClick(std::string name) {
  // The name is moved into the action because the parameter is gone by the time the wait ends. A
  // name other than "Next" plays the click and does nothing more.
  startClickSequence([name = std::move(name)] {
    if (name == "Next") ActionHandler::setUIScreen(screens::kGarage);
  });
}

// The cast picks the int32 overload of ButtonClicked, since the using-declaration in the class
// also brings in the string version of BaseUI.
void Level_SelectionUI::registerType(qv::scene::TypeRegistry& registry) {
  using T = Level_SelectionUI;
  registry.add<T>("Level_SelectionUI")
      .field("LoadingScreen", &T::LoadingScreen)
      .field("ref_level_selection_reward", &T::ref_level_selection_reward)
      .field("ref_total_levels", &T::ref_total_levels)
      .field("StarSprite", &T::StarSprite)
      .field("NoStarSprite", &T::NoStarSprite)
      .operation("ButtonClicked", static_cast<void (T::*)(std::int32_t)>(&T::ButtonClicked))
      .operation("BasicButtonClick", &T::BasicButtonClick);
}

}  // namespace quorvale
