#pragma once
// PadButton: a pedal or button of the on-screen driving pad. `input` eases from 0 to 1 while
// it is held (a pointer or finger on it, or, with the mobile controller type, its bound keys
// and gamepad controls) and back to 0 once released, on unscaled time so the pad still
// answers while the game is paused. It tints its image (the node's Image unless one is named)
// with the pressed colour while held.
//
//   {"type": "PadButton", "control": "gas", "easing": {"riseSeconds": 0.15, "fallSeconds": 0.1}}
//
// `control` names the keys that press it on desktops (the standard pad keys: gas Up/W,
// brake Down/S, left Left/A, right Right/D, handbrake Space, boost LeftShift, and their
// gamepad buttons and triggers); "none" binds nothing.

#include <set>

#include "platform/scene/field_codec.h"
#include "platform/scene/ref.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_target.h"
#include "platform/vehicle/pad_ease.h"

namespace qv::scene {
class TypeRegistry;
}

namespace qv::vehicle {

enum class PadControl { none, gas, brake, left, right, handbrake, boost };

class PadButton : public ui::PointerTarget {
 public:
  PadControl control = PadControl::none;
  PadEasing easing;
  Color normalColor = Color::white();
  Color pressedColor{0.7f, 0.7f, 0.7f, 1.0f};
  scene::Ref<ui::Image> targetImage;

  // 0 (released) .. 1 (held long enough).
  [[nodiscard]] float input() const { return input_; }
  // Pressed now by a pointer or a bound key.
  [[nodiscard]] bool held() const { return !pointers_.empty() || keyAmount_ > 0.0f; }

  static void registerType(scene::TypeRegistry& registry);

  void onDisabled() override;
  void onFrame() override;
  bool onPointerDown(const ui::PointerEvent& event) override;
  void onPointerUp(const ui::PointerEvent& event) override;
  void onPointerCancel(ui::PointerId id) override;

 private:
  [[nodiscard]] float boundAmount() const;
  void tint();

  std::set<ui::PointerId> pointers_;
  float keyAmount_ = 0.0f;
  float input_ = 0.0f;
};

}  // namespace qv::vehicle

namespace qv::scene {
template <>
struct EnumNames<vehicle::PadControl> {
  static constexpr std::array values{std::pair{"none", vehicle::PadControl::none},
                                     std::pair{"gas", vehicle::PadControl::gas},
                                     std::pair{"brake", vehicle::PadControl::brake},
                                     std::pair{"left", vehicle::PadControl::left},
                                     std::pair{"right", vehicle::PadControl::right},
                                     std::pair{"handbrake", vehicle::PadControl::handbrake},
                                     std::pair{"boost", vehicle::PadControl::boost}};
};
}  // namespace qv::scene
