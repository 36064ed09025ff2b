#pragma once
// ObjectiveBanner: the level's objective shows for its first four seconds of play and again
// for as long as the pause panel is up, then gets out of the way of the road ahead. While
// paused it moves to `pausePosition` (over the dimmed top bar, above the pause panel's title)
// and is drawn over the pause panel's shade, since it comes after it among the HUD's nodes.
//   {"type": "ObjectiveBanner", "banner": "../Objective", "pausePanel": "../Pause",
//    "pausePosition": [0, 36]}
// The seconds are game time: a level frozen at its start keeps its banner up.

#include <glm/vec2.hpp>

#include "gameplay/gameplay_access.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace qv::scene {
class Node;
class TypeRegistry;
}  // namespace qv::scene

namespace quorvale {

class ObjectiveBanner : public qv::scene::Component {
 public:
  static constexpr float kStartSeconds = 4.0f;

  qv::scene::Ref<qv::scene::Node> banner;
  qv::scene::Ref<qv::scene::Node> pausePanel;
  glm::vec2 pausePosition{0.0f, 36.0f};
  float startSeconds = kStartSeconds;

  // Whether the banner shows `played` seconds into the level, paused or not.
  [[nodiscard]] static bool shownAt(float played, float startSeconds, bool paused);

  static void registerType(qv::scene::TypeRegistry& registry);
  void onFirstFrame() override;
  void onFrame() override;

 private:
  float played_ = 0.0f;
  glm::vec2 playPosition_{0.0f};
  SetupWarnings warnings_;
};

}  // namespace quorvale
