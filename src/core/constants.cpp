/*
 * Moves the shared settings between callers and the preference store, and asks for the sound or
 * music change that follows from a new value. No setting is cached in the component, so a getter
 * reads what the store holds at that moment.
 */
#include "core/constants.h"

#include "core/game_controller.h"
#include "core/saved_state_keys.h"
#include "core/sound_request.h"
#include "platform/prefs/pref_store.h"
#include "platform/scene/node.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"

namespace quorvale {
namespace {

qv::prefs::PrefStore& store(const qv::scene::Component& c) {
  return c.world().requireService<qv::prefs::PrefStore>();
}

}  // namespace

void Constants::onCreated() {
  if (_instance.alive()) {
    node().destroy();
    return;
  }
  _instance = this;
  // Reached only by the kept component, so a duplicate about to be destroyed does not overwrite
  // this registration.
  Game_Controller::Instance().ref_Constants = this;
  node().markSurvivesLoads();
}

void Constants::_Set_Sensitivity_Bar(float value) {
  store(*this).setFloat(keys::kRotationSensitivity, value);
}

float Constants::_Get_Sensitivity_Bar() const {
  return store(*this).getFloat(keys::kRotationSensitivity, keys::kDefaultRotationSensitivity);
}

void Constants::_Set_Sound_Status(std::int32_t soundValue) {
  store(*this).setInt(keys::kSoundValue, clampSwitchValue(soundValue));
  requestSound(SoundRequest::buttonClick);
}

bool Constants::_Get_Sound_Status() const {
  // A key that was never written reads as 0, so sound starts switched on.
  return store(*this).getInt(keys::kSoundValue, 0) == 0;
}

void Constants::_Set_Music_Status(std::int32_t musicValue) {
  // The choice below uses the stored value: 5 is stored as 1 and stops the music, -1 stays -1 and
  // stops it too, and 0 starts it.
  const std::int32_t stored = clampSwitchValue(musicValue);
  store(*this).setInt(keys::kMusicValue, stored);
  requestSound(stored != 0 ? SoundRequest::stopMusic : SoundRequest::startMusic);
}

bool Constants::_Get_Music_Status() const {
  return store(*this).getInt(keys::kMusicValue, 0) == 0;
}

void Constants::registerType(qv::scene::TypeRegistry& registry) {
  registry.add<Constants>("Constants")
      .operation("_Set_Sensitivity_Bar", &Constants::_Set_Sensitivity_Bar)
      .operation("_Set_Sound_Status", &Constants::_Set_Sound_Status)
      .operation("_Set_Music_Status", &Constants::_Set_Music_Status);
}

void Constants::resetForTests() {
  _instance.reset();
  isDialougeScreen = false;
}

}  // namespace quorvale
