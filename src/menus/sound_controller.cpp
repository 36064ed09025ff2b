/*
 * Turns sound requests into playback on the AudioSource of the controller's node. Constructing a
 * controller installs the request handler; onCreated then finds the source and either publishes
 * the controller through Game_Controller or destroys its node when another is already alive. Short
 * clips end in playOnce, while music uses the source's own Play and Stop. Clicks, whistles,
 * voice-overs and the start of music first read their switch; ref_play_one_shot skips it.
 */
#include "menus/sound_controller.h"

#include "core/constants.h"
#include "core/game_controller.h"
#include "core/process_statics.h"
#include "core/sound_request.h"
#include "platform/log/log.h"
#include "platform/scene/node.h"
#include "platform/scene/type_registry.h"

namespace quorvale {
namespace {

void handleSoundRequest(Sound_Controller& controller, SoundRequest request) {
  switch (request) {
    case SoundRequest::buttonClick:
      controller._BtnSound();
      break;
    case SoundRequest::startMusic:
      controller.Play_backGroundMusic();
      break;
    case SoundRequest::stopMusic:
      if (controller.ref_AudioSourceBG.alive()) controller.ref_AudioSourceBG->Stop();
      break;
    case SoundRequest::whistle:
      controller.play_whistle_fishes();
      break;
    case SoundRequest::voiceOver:
      controller.playVoiceOvers();
      break;
    // Both listener requests share this branch: the comparison gives true for listenerOn and false
    // for listenerOff. A node without an AudioListener is left alone.
    case SoundRequest::listenerOn:
    case SoundRequest::listenerOff:
      if (auto* listener = controller.node().getComponent<qv::audio::AudioListener>()) {
        listener->setEnabled(request == SoundRequest::listenerOn);
      }
      break;
  }
}

}  // namespace

Sound_Controller::Sound_Controller() {
  // A copy that soon destroys itself installs the handler too; it is the same free function, and
  // the controller to act on comes as its argument.
  installSoundRequestHandler(&handleSoundRequest);
  registerStaticsReset(&Sound_Controller::resetForTests);
}

void Sound_Controller::onCreated() {
  auto* source = node().getComponent<qv::audio::AudioSource>();
  if (source == nullptr) qv::log::warningf("{}: there is no AudioSource on its node", describe());
  ref_AudioSourceBG = source;
  ref_audio = source;
  // This check comes before anything is published, so a later copy leaves _instance and
  // Game_Controller pointing at the first controller. Testing alive() also lets a new controller
  // take the job once the old one is gone.
  if (_instance.alive()) {
    node().destroy();
    return;
  }
  _instance = this;
  Game_Controller::Instance().ref_soundController = this;
  node().markSurvivesLoads();
}

bool Sound_Controller::soundOn() const {
  const auto& constants = Game_Controller::Instance().ref_Constants;
  // With no settings accessor this counts as off, without a log line.
  return constants.alive() && constants->_Get_Sound_Status();
}

void Sound_Controller::playOnce(const qv::ClipRef& clip) {
  if (ref_audio.alive()) ref_audio->PlayOneShot(clip, 1.0f);
}

void Sound_Controller::_BtnSound() {
  if (soundOn()) playOnce(ButtonSound);
}

void Sound_Controller::Play_backGroundMusic() {
  const auto& constants = Game_Controller::Instance().ref_Constants;
  if (!constants.alive()) {
    qv::log::errorf("{}: cannot start the music: no settings accessor is registered", describe());
    return;
  }
  if (constants->_Get_Music_Status() && ref_AudioSourceBG.alive()) ref_AudioSourceBG->Play();
}

void Sound_Controller::play_whistle_fishes() {
  playInTurn(ref_whistles, whistle_Index, "whistle");
}

void Sound_Controller::playVoiceOvers() {
  playInTurn(VoiceOvers, voiceIndex, "voice-over");
}

void Sound_Controller::playInTurn(const std::vector<qv::ClipRef>& clips, std::int32_t& index,
                                  const char* what) {
  if (!soundOn()) return;
  if (clips.empty()) {
    qv::log::warningf("{}: no {} clips are set up", describe(), what);
    return;
  }
  // The list may have been shortened since the last turn.
  if (index < 0 || static_cast<std::size_t>(index) >= clips.size()) index = 0;
  playOnce(clips[static_cast<std::size_t>(index)]);
  // The index moves after playing and wraps at the end: with three clips and index 2, clip 2
  // plays, 3 reaches the size and the next turn starts at 0.
  ++index;
  if (static_cast<std::size_t>(index) >= clips.size()) index = 0;
}

void Sound_Controller::ref_play_one_shot(const qv::ClipRef& ref_audio_clip) {
  playOnce(ref_audio_clip);
}

void Sound_Controller::registerType(qv::scene::TypeRegistry& registry) {
  // In scenes the name ref_play_one_shot leads to playOneShotNamed, which builds the ClipRef from
  // a text argument.
  registry.add<Sound_Controller>("Sound_Controller")
      .field("ButtonSound", &Sound_Controller::ButtonSound)
      .field("VoiceOvers", &Sound_Controller::VoiceOvers)
      .field("gameComplete", &Sound_Controller::gameComplete)
      .field("gameFailed", &Sound_Controller::gameFailed)
      .field("ref_whistles", &Sound_Controller::ref_whistles)
      .operation("_BtnSound", &Sound_Controller::_BtnSound)
      .operation("Play_backGroundMusic", &Sound_Controller::Play_backGroundMusic)
      .operation("play_whistle_fishes", &Sound_Controller::play_whistle_fishes)
      .operation("playVoiceOvers", &Sound_Controller::playVoiceOvers)
      .operation("ref_play_one_shot", &Sound_Controller::playOneShotNamed);
}

}  // namespace quorvale
