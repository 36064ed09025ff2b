#pragma once
// Constants: the settings accessor. The three player settings that several screens share go
// through it: steering sensitivity, the sound switch and the music switch. It also carries the
// store's purchase-dialog flag that the top bar reads.
//
// The switches are stored as off flags ("SoundValue" and "MusicValue" hold 0 while the setting
// is on). Callers pass 0 to switch a setting on and 1 to switch it off; anything above 1 is
// stored as 1, and 0, 1 or a negative value as given. Any stored value other than 0 reads as off.
//
// The first Constants to be created keeps the job for the whole process and survives scene
// loads; a later one destroys its own node (and whatever else is on it) when it is created.

#include <cstdint>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace qv::scene {
class TypeRegistry;
}

namespace quorvale {

class Constants : public qv::scene::Component {
 public:
  // True while the store's purchase dialog is shown; the top bar ignores its buttons then.
  static inline bool isDialougeScreen = false;

  void _Set_Sensitivity_Bar(float value);
  [[nodiscard]] float _Get_Sensitivity_Bar() const;
  // Stores the sound switch, then asks the sound controller for the button click, which is
  // heard only when the value just stored means sound on.
  void _Set_Sound_Status(std::int32_t soundValue);
  [[nodiscard]] bool _Get_Sound_Status() const;
  // Stores the music switch, then stops the music (off) or starts the menu music (on).
  void _Set_Music_Status(std::int32_t musicValue);
  [[nodiscard]] bool _Get_Music_Status() const;

  void onCreated() override;

  static void registerType(qv::scene::TypeRegistry& registry);
  // Test-only (see process_statics.h).
  static void resetForTests();

 private:
  static inline qv::scene::Ref<Constants> _instance;
};

// The switch value as stored: above 1 becomes 1, everything else is kept.
constexpr std::int32_t clampSwitchValue(std::int32_t value) {
  return value > 1 ? 1 : value;
}

}  // namespace quorvale
