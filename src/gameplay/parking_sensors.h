#pragma once
// ParkingSensors: the player's car beeps as its bumper nears an obstacle in the way it
// travels (see sensor_probe.h): a beep every second at 2 m, faster as the gap closes, a steady
// tone under 0.3 m. The `bar` node shows while something is in range: its `fill` grows as the
// gap closes and `distanceText` reads "REAR 0.8 m". Beeps are one-shots of `beepClip` on the
// AudioSource of this node; the steady tone is that source's own looping clip.
//   {"type": "AudioSource", "clip": "parking_tone", "loop": true},
//   {"type": "ParkingSensors", "hud": "..", "bar": "Sensors", "fill": "Sensors/Track/Fill",
//    "distanceText": "Sensors/Distance", "beepClip": "parking_beep"}
// Quiet while the game is frozen (the bar then stays as it was) and once the level's outcome
// is decided.

#include <string>

#include "gameplay/gameplay_access.h"
#include "gameplay/player_car.h"
#include "gameplay/sensor_probe.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/value_types.h"

namespace qv::scene {
class Node;
class TypeRegistry;
}  // namespace qv::scene
namespace qv::ui {
class Image;
class Label;
}  // namespace qv::ui

namespace quorvale {

class GamePlayCanvasPanel;

class ParkingSensors : public qv::scene::Component {
 public:
  qv::scene::Ref<GamePlayCanvasPanel> hud;
  qv::scene::Ref<qv::scene::Node> bar;
  qv::scene::Ref<qv::ui::Image> fill;
  qv::scene::Ref<qv::ui::Label> distanceText;
  qv::ClipRef beepClip{"parking_beep"};
  std::string frontText = "FRONT";
  std::string rearText = "REAR";
  SensorRules rules;  // the game's own: not a scene field

  // The label for a gap: "REAR 0.8 m".
  [[nodiscard]] std::string gapText(Travel travel, float metres) const;

  static void registerType(qv::scene::TypeRegistry& registry);
  void onFrame() override;
  void onDisabled() override;

 private:
  struct Reading {
    Travel travel = Travel::none;
    std::optional<float> gap;
  };
  [[nodiscard]] Reading measure();
  [[nodiscard]] bool listening() const;
  void sound(const BeepTimer::Sound& sound);
  void show(const Reading& reading);

  PlayerCar car_;
  BeepTimer timer_;
  bool toneOn_ = false;
  SetupWarnings warnings_;
};

}  // namespace quorvale
