#pragma once
// Setting_Screen: the settings dialog of the main menu. The player picks one of three steering
// modes, sets the steering sensitivity and switches sound and music. Every choice is stored at
// once; the steering mode is also applied at once to the vehicle package's two steering flags.
//
// The dialog's numbering of "Controls" (1 buttons, 2 tilt, 3 steering wheel) is shared with level
// setup and the gameplay HUD. The driving controls read the same key with a numbering of their
// own; the two are kept as they are.
//
// The stored mode is applied once, before the dialog's first frame in a scene; 0 (nothing chosen
// yet) or any value outside 1 to 3 leaves the markers and the flags as the scene has them. The
// slider shows the stored sensitivity each time the dialog is shown.
//
// "Sound" and "Music" run the click sequence and toggle once per click, so two quick clicks
// leave the setting as it was. Switching either off sets the global audio pause (music and sounds
// both go quiet); switching either on lifts it.

#include <cstdint>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/scene/node.h"
#include "platform/scene/ref.h"
#include "platform/scene/value_types.h"
#include "platform/ui/slider.h"
#include "platform/vehicle/vehicle_settings.h"
#include "ui/base_ui.h"

namespace qv::scene {
class TypeRegistry;
}

namespace quorvale {

class Constants;

// The dialog's steering modes as stored under "Controls".
enum class SteeringMode : std::int32_t { buttons = 1, tilt = 2, wheel = 3 };

class Setting_Screen : public BaseUI {
 public:
  qv::scene::Ref<qv::scene::Node> Sound_btn;  // its Image shows OnSprite or OffSprite
  qv::scene::Ref<qv::scene::Node> Music_btn;
  qv::SpriteRef OnSprite;
  qv::SpriteRef OffSprite;
  qv::scene::Ref<qv::scene::Node> ref_steering;            // marker of the steering-wheel mode
  qv::scene::Ref<qv::scene::Node> ref_Tilt;                // marker of the tilt mode
  qv::scene::Ref<qv::scene::Node> ref_Buttons;             // marker of the buttons mode
  qv::scene::Ref<qv::audio::AudioSource> ref_pause_audio;  // no operation uses it
  qv::scene::Ref<qv::ui::Slider> sensitivity_Slider;

  void Buttons();
  void Tilt();
  void Steering();
  // The slider's value-changed binding: stores the slider's value.
  void Set_Sensitivity();
  // The close button: hides the dialog's own node.
  void Cancel_Button();
  // Shows each toggle's state on its button.
  void ChangeSprite();

  void onEnabled() override;
  void onFirstFrame() override;

  static void registerType(qv::scene::TypeRegistry& registry);

 protected:
  void buttonAction(const std::string& name) override;

 private:
  void selectMode(SteeringMode mode);
  void toggleSound();
  void toggleMusic();
  void setGlobalPause(bool paused) const;
  void setToggleSprite(const qv::scene::Ref<qv::scene::Node>& button, bool on,
                       const char* what) const;
  [[nodiscard]] Constants* constants() const;
  [[nodiscard]] qv::vehicle::VehicleSettings& vehicleSettings();

  [[maybe_unused]] bool enable = false;  // no operation uses it
  qv::scene::Ref<qv::vehicle::VehicleSettings> vehicleSettings_;
};

}  // namespace quorvale
