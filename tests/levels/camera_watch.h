#pragma once
// Watches the player's camera through a level run: after every frame it asks the physics world
// whether the camera's eye is inside a solid collider (the car it follows aside), and every few
// seconds it calls the camera button's handler so that all three views get driven through the
// level.

#include <string>

namespace qv::scene {
class World;
}

namespace qv::levels {

class CameraWatch {
 public:
  // `cycleViews` false leaves the view alone (a run taking pictures of the chase view).
  explicit CameraWatch(bool cycleViews) : cycleViews_(cycleViews) {}

  void afterFrame(scene::World& world, float elapsed);

  [[nodiscard]] int insideFrames() const { return insideFrames_; }
  // Where and in what the camera first was inside something; empty when it never was.
  [[nodiscard]] const std::string& firstInside() const { return firstInside_; }

 private:
  bool cycleViews_;
  float nextPress_ = kPressEvery;
  int insideFrames_ = 0;
  std::string firstInside_;
  static constexpr float kPressEvery = 3.0f;  // game seconds between camera button presses
};

}  // namespace qv::levels
