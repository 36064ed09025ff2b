/*
 * Reads the stored settings into the dialog and writes each choice straight back. Steering goes
 * through selectMode, whether a button was pressed or the stored mode is being restored, so flags,
 * markers and the stored number move together. Sound and music go from a named button to a toggle,
 * which writes the status, changes the global pause and redraws both sprites. The settings
 * accessor is looked up afresh for each use, and a missing one ends the operation after a logged
 * error.
 */
#include "menus/setting_screen.h"

#include "core/constants.h"
#include "core/game_controller.h"
#include "core/saved_state_keys.h"
#include "platform/audio/audio_device.h"
#include "platform/log/log.h"
#include "platform/prefs/pref_store.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"
#include "platform/ui/image.h"

namespace quorvale {
namespace {

// Values for the vehicle package's two steering flags; both false means the buttons mode.
struct ModeLook {
  bool tilt;
  bool wheel;
};

ModeLook lookOf(SteeringMode mode) {
  switch (mode) {
    case SteeringMode::buttons:
      return {false, false};
    case SteeringMode::tilt:
      return {true, false};
    case SteeringMode::wheel:
      return {false, true};
  }
  // Reached only by a value that is no enumerator, which a cast could produce; such a value counts
  // as buttons for the flags.
  return {false, false};
}

void showMarker(const qv::scene::Component& owner, const qv::scene::Ref<qv::scene::Node>& marker,
                bool shown, const char* what) {
  // A missing marker is logged and passed over, so selectMode still handles the other markers and
  // stores the choice.
  if (auto* node = marker.getIfAlive()) {
    node->setShown(shown);
  } else {
    qv::log::errorf("{}: the {} marker is {}", owner.describe(), what, marker.describe());
  }
}

}  // namespace

void Setting_Screen::onEnabled() {
  Constants* settings = constants();
  if (settings == nullptr) return;
  if (auto* slider = sensitivity_Slider.getIfAlive()) {
    // Without notifying: showing the stored value must not store it again.
    slider->setValueWithoutNotify(settings->_Get_Sensitivity_Bar());
  } else {
    qv::log::errorf("{}: sensitivity_Slider is {}", describe(), sensitivity_Slider.describe());
  }
}

void Setting_Screen::onFirstFrame() {
  ChangeSprite();
  const std::int32_t stored =
      world().requireService<qv::prefs::PrefStore>().getInt(keys::kControls, 0);
  // The range is checked on the plain integer before the cast, so selectMode gets only a declared
  // mode: 2 becomes tilt, 4 is passed over and the default 0 selects nothing.
  if (stored >= static_cast<std::int32_t>(SteeringMode::buttons) &&
      stored <= static_cast<std::int32_t>(SteeringMode::wheel)) {
    // The stored mode is applied as a press of its button would, without the tilt log line.
    selectMode(static_cast<SteeringMode>(stored));
  }
}

void Setting_Screen::Buttons() {
  selectMode(SteeringMode::buttons);
}

void Setting_Screen::Tilt() {
  qv::log::info("Tilt Option Selected");
  selectMode(SteeringMode::tilt);
}

void Setting_Screen::Steering() {
  selectMode(SteeringMode::wheel);
}

// Each marker is compared with the same mode, so at most one is switched on. For wheel the flags
// become tilt false and wheel true, only ref_steering is shown and 3 is stored. Restoring at the
// first frame writes the number just read back unchanged.
void Setting_Screen::selectMode(SteeringMode mode) {
  const ModeLook look = lookOf(mode);
  qv::vehicle::VehicleSettings& flags = vehicleSettings();
  flags.SetSteerByTilt(look.tilt);
  flags.SetSteerByWheel(look.wheel);
  showMarker(*this, ref_Buttons, mode == SteeringMode::buttons, "buttons");
  showMarker(*this, ref_Tilt, mode == SteeringMode::tilt, "tilt");
  showMarker(*this, ref_steering, mode == SteeringMode::wheel, "steering wheel");
  world().requireService<qv::prefs::PrefStore>().setInt(keys::kControls,
                                                        static_cast<std::int32_t>(mode));
}

qv::vehicle::VehicleSettings& Setting_Screen::vehicleSettings() {
  // The reference is kept between calls and fetched again once its object is gone. The dereference
  // relies on fetch returning a live object.
  if (!vehicleSettings_.alive()) vehicleSettings_ = qv::vehicle::VehicleSettings::fetch(world());
  return *vehicleSettings_;
}

void Setting_Screen::Set_Sensitivity() {
  Constants* settings = constants();
  auto* slider = sensitivity_Slider.getIfAlive();
  if (settings == nullptr || slider == nullptr) return;
  settings->_Set_Sensitivity_Bar(slider->value());
}

void Setting_Screen::Cancel_Button() {
  node().setShown(false);
}

void Setting_Screen::buttonAction(const std::string& name) {
  if (name == "Sound") {
    toggleSound();
  } else if (name == "Music") {
    toggleMusic();
  }
}

void Setting_Screen::toggleSound() {
  Constants* settings = constants();
  if (settings == nullptr) return;
  // Read before the write, because the old state decides both the value stored and the pause:
  // sound that was on leads to setGlobalPause(true).
  const bool wasOn = settings->_Get_Sound_Status();
  settings->_Set_Sound_Status(wasOn ? 1 : 0);
  setGlobalPause(wasOn);
  ChangeSprite();
}

void Setting_Screen::toggleMusic() {
  Constants* settings = constants();
  if (settings == nullptr) return;
  const bool wasOn = settings->_Get_Music_Status();
  settings->_Set_Music_Status(wasOn ? 1 : 0);
  // This is the same pause toggleSound sets, so of the two toggles the one used last decides it.
  setGlobalPause(wasOn);
  ChangeSprite();
}

void Setting_Screen::setGlobalPause(bool paused) const {
  if (auto* audio = world().service<qv::audio::AudioDevice>()) {
    audio->setGlobalPause(paused);
  } else {
    qv::log::warningf("{}: there is no audio device to {} the sound", describe(),
                      paused ? "pause" : "resume");
  }
}

void Setting_Screen::ChangeSprite() {
  Constants* settings = constants();
  if (settings == nullptr) return;
  setToggleSprite(Music_btn, settings->_Get_Music_Status(), "Music_btn");
  setToggleSprite(Sound_btn, settings->_Get_Sound_Status(), "Sound_btn");
}

void Setting_Screen::setToggleSprite(const qv::scene::Ref<qv::scene::Node>& button, bool on,
                                     const char* what) const {
  qv::scene::Node* node = button.getIfAlive();
  auto* image = node != nullptr ? node->getComponent<qv::ui::Image>() : nullptr;
  if (image == nullptr) {
    qv::log::errorf("{}: {} has no Image to show its state", describe(), what);
    return;
  }
  image->sprite = on ? OnSprite : OffSprite;
}

Constants* Setting_Screen::constants() const {
  Constants* settings = Game_Controller::Instance().ref_Constants.getIfAlive();
  if (settings == nullptr) {
    qv::log::errorf("{}: no settings accessor is registered", describe());
  }
  return settings;
}

void Setting_Screen::registerType(qv::scene::TypeRegistry& registry) {
  using T = Setting_Screen;
  // Scene files refer to these strings, so a C++ member can be renamed freely, while changing a
  // string breaks the scenes that use it.
  registry.add<T>("Setting_Screen")
      .field("Sound_btn", &T::Sound_btn)
      .field("Music_btn", &T::Music_btn)
      .field("OnSprite", &T::OnSprite)
      .field("OffSprite", &T::OffSprite)
      .field("ref_steering", &T::ref_steering)
      .field("ref_Tilt", &T::ref_Tilt)
      .field("ref_Buttons", &T::ref_Buttons)
      .field("ref_pause_audio", &T::ref_pause_audio)
      .field("sensitivity_Slider", &T::sensitivity_Slider)
      .operation("ButtonClicked", &BaseUI::ButtonClicked)
      .operation("Buttons", &T::Buttons)
      .operation("Tilt", &T::Tilt)
      .operation("Steering", &T::Steering)
      .operation("Set_Sensitivity", &T::Set_Sensitivity)
      .operation("Cancel_Button", &T::Cancel_Button)
      .operation("ChangeSprite", &T::ChangeSprite);
}

}  // namespace quorvale
