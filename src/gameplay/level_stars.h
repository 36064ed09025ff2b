#pragma once
// Stars for a completed level, one to three, by the seconds left and the hurdle hits at the
// moment the level was completed:
//
//   start from three; lose one for finishing with less than a quarter of the level's
//   countdown left, one for the first hurdle hit and one more for a second (or third);
//   a completed level always earns at least one.
//
// So three stars need a clean drive with a quarter of the time to spare. Levels beyond the
// level table have no countdown to measure against and go by the hits alone.
//
// LevelStars sits on the level-complete panel's row of stars. Each time the panel is shown it
// lights as many of its star images as the completion earned (the others show the unlit
// sprite) and keeps the best result of the selected mission's level in the preference store
// ("Mission<m>Level<n>Stars"), which the level selection shows on the level's tile.

#include <cstdint>
#include <vector>

#include "gameplay/gameplay_access.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/value_types.h"

namespace qv::scene {
class TypeRegistry;
}
namespace qv::ui {
class Image;
}

namespace quorvale {

inline constexpr std::int32_t kMaxStars = 3;
inline constexpr float kStarTimeShare = 0.25f;  // of the countdown, left at completion

// `countdown` 0 or less: no time rule.
[[nodiscard]] std::int32_t starsFor(float secondsLeft, float countdown, std::int32_t hurdleHits);

class LevelStars : public qv::scene::Component {
 public:
  std::vector<qv::scene::Ref<qv::ui::Image>> ref_stars;  // left to right
  qv::SpriteRef StarSprite;                              // a star earned
  qv::SpriteRef NoStarSprite;                            // one missed

  [[nodiscard]] std::int32_t shownStars() const { return shown_; }

  static void registerType(qv::scene::TypeRegistry& registry);
  void onEnabled() override;

 private:
  [[nodiscard]] std::int32_t earnedStars();
  void showStars(std::int32_t stars);
  void keepBest(std::int32_t stars) const;

  std::int32_t shown_ = 0;
  SetupWarnings warnings_;
};

}  // namespace quorvale
