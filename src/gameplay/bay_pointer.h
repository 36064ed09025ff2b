#pragma once
// BayPointer: keeps the way to the bay in sight. The guide arrow over the bay is seen whenever
// it stands in the clear view, the part of the screen no HUD control covers (the `clearView`
// node's rect). When it does not (off-screen, behind the camera, or behind the top bar or the
// pad), the `pointer` node shows on the clear view's edge, turned towards it, with the metres
// to the bay on it. The bay is the shown node tagged "Park"; the arrow is its child named
// "GuideArrow" (the bay itself when it has none). Within `nearMetres` of the bay the car is
// at it and the pointer stays away. While the game is frozen the pointer stays as it was.
//   {"type": "BayPointer", "pointer": "Pointer", "arrow": "Pointer/Arrow",
//    "distanceText": "Pointer/Distance", "clearView": "ClearView", "covers": ["../Objective"]}
// The pointer image points right; `arrow` is turned, `distanceText` stays upright.

#include <optional>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "gameplay/gameplay_access.h"
#include "gameplay/player_car.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/rect.h"

namespace qv::scene {
class Node;
class TypeRegistry;
}  // namespace qv::scene
namespace qv::ui {
class Label;
}

namespace quorvale {

class BayPointer : public qv::scene::Component {
 public:
  qv::scene::Ref<qv::scene::Node> pointer;
  qv::scene::Ref<qv::scene::Node> arrow;
  qv::scene::Ref<qv::ui::Label> distanceText;
  qv::scene::Ref<qv::scene::Node> clearView;
  // Nodes that, while shown, take a band off the top or the bottom of the clear view (the
  // objective banner in its first seconds).
  std::vector<qv::scene::Ref<qv::scene::Node>> covers;
  // Metres from the bay within which the car is at it: its lines are in view, no pointer.
  float nearMetres = 4.0f;

  // Where the pointer goes for a target seen through `viewProjection`, all in canvas units.
  struct Place {
    bool shown = false;
    glm::vec2 at{0.0f};  // the pointer's centre
    float angle = 0.0f;  // radians, clockwise from pointing right
  };
  [[nodiscard]] static Place place(const glm::mat4& viewProjection, const glm::vec3& target,
                                   glm::vec2 canvasSize, const qv::ui::Rect& clear,
                                   glm::vec2 pointerSize);

  static void registerType(qv::scene::TypeRegistry& registry);
  void onFrame() override;

 private:
  qv::scene::Node* bay();
  [[nodiscard]] std::optional<qv::ui::Rect> clearRect() const;
  // Metres from the player's car to the bay on the ground; nullopt without a car.
  [[nodiscard]] std::optional<float> metresTo(const glm::vec3& bayPoint);

  qv::scene::Ref<qv::scene::Node> bay_;
  PlayerCar car_;
  SetupWarnings warnings_;
};

}  // namespace quorvale
