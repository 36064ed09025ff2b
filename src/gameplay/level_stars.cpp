/*
 * Turns the time left and the hurdle hits of a completed level into stars, shows them and stores a
 * better result. Enabling the component runs the whole path, so the HUD must already report the
 * completed outcome by then. Without it the count is 0, which lights no star and stores nothing.
 */
#include "gameplay/level_stars.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/game_controller.h"
#include "core/saved_state_keys.h"
#include "gameplay/gameplay_canvas_panel.h"
#include "gameplay/level_table.h"
#include "gameplay/replay_mode.h"
#include "platform/prefs/pref_store.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/image.h"

namespace quorvale {

std::int32_t starsFor(float secondsLeft, float countdown, std::int32_t hurdleHits) {
  std::int32_t stars = kMaxStars;
  // A countdown of 48 puts the limit at 12 seconds: 12 left keeps the star, 11.9 loses it. Written
  // as a negated >= so that a NaN time loses it too.
  if (countdown > 0.0f && !(secondsLeft >= countdown * kStarTimeShare)) --stars;
  if (hurdleHits >= 1) --stars;
  if (hurdleHits >= 2) --stars;
  // A late finish with two hits comes to 3 - 1 - 2 = 0 and is raised to 1.
  return std::max(stars, std::int32_t{1});
}

void LevelStars::onEnabled() {
  const std::int32_t stars = earnedStars();
  showStars(stars);
  // A replay shows the live run's stars again; they were kept when it was played.
  if (stars > 0 && !ReplayMode::active()) keepBest(stars);
}

std::int32_t LevelStars::earnedStars() {
  const auto* hud = Game_Controller::Instance().ref_GamePlayCanvas.getIfAlive();
  if (hud == nullptr || hud->outcome() != GamePlayCanvasPanel::Outcome::completed) {
    warnings_.warn(*this, "shown without a completed level; no stars");
    return 0;
  }
  const LevelRow* row = levelRow(Game_Controller::Instance().selected_Level);
  const auto& done = hud->completion();
  return starsFor(done.secondsLeft, row != nullptr ? row->countdown : 0.0f, done.hurdleHits);
}

void LevelStars::showStars(std::int32_t stars) {
  shown_ = stars;
  for (std::size_t i = 0; i < ref_stars.size(); ++i) {
    auto* star = requireComponent(ref_stars[i], "ref_stars", *this, warnings_);
    // The index is unsigned and the count signed, hence cmp_less; 2 stars light images 0 and 1.
    if (star != nullptr) star->sprite = std::cmp_less(i, stars) ? StarSprite : NoStarSprite;
  }
}

void LevelStars::keepBest(std::int32_t stars) const {
  const auto& controller = Game_Controller::Instance();
  // Without a mission and level of at least 1 there is no key to store under.
  if (controller.selected_Mission < 1 || controller.selected_Level < 1) return;
  auto& store = prefsOf(*this);
  const std::string key =
      keys::levelStarsKey(controller.selected_Mission, controller.selected_Level);
  // An unset key reads as 0, so a first completion is stored; an equal or lower count leaves the
  // store untouched.
  if (stars > store.getInt(key, 0)) store.setInt(key, stars);
}

void LevelStars::registerType(qv::scene::TypeRegistry& registry) {
  registry.add<LevelStars>("LevelStars")
      .field("ref_stars", &LevelStars::ref_stars)
      .field("StarSprite", &LevelStars::StarSprite)
      .field("NoStarSprite", &LevelStars::NoStarSprite);
}

}  // namespace quorvale
