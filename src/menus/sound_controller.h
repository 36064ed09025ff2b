#pragma once
// Sound_Controller: plays the game's own music and short sounds (the vehicle plays its own):
// the menu music, the button click every screen plays, a rotating set of whistles and a
// rotating set of voice-overs. Every play request reads the sound or music switch at that
// moment through the settings accessor; nothing is cached here.
//
// Music and one-shots share the first AudioSource on the controller's node: starting the music
// restarts that source's own clip, and a one-shot plays over whatever it is playing.
//
// The first controller created keeps the job for the whole process and survives scene loads;
// the copy each later scene brings destroys its own node when it is created. Other components
// reach it as Game_Controller::Instance().ref_soundController, testing it with alive() first.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/value_types.h"

namespace qv::scene {
class TypeRegistry;
}

namespace quorvale {

class Sound_Controller : public qv::scene::Component {
 public:
  qv::scene::Ref<qv::audio::AudioSource> ref_AudioSourceBG;  // the music; taken at creation
  qv::ClipRef ButtonSound;
  std::vector<qv::ClipRef> VoiceOvers;
  qv::ClipRef gameComplete;  // set up in scenes; no operation plays it
  qv::ClipRef gameFailed;    // set up in scenes; no operation plays it
  std::vector<qv::ClipRef> ref_whistles;

  Sound_Controller();

  // The button click, when the settings accessor is registered and sound is on.
  void _BtnSound();
  // Starts the music source's clip from its beginning, when music is on.
  void Play_backGroundMusic();
  // The next whistle, when sound is on; with sound off the turn does not move.
  void play_whistle_fishes();
  // The next voice-over, like the whistles.
  void playVoiceOvers();
  // Plays `ref_audio_clip` once whatever the sound switch says.
  void ref_play_one_shot(const qv::ClipRef& ref_audio_clip);

  void onCreated() override;

  static void registerType(qv::scene::TypeRegistry& registry);
  // Test-only (see core/process_statics.h).
  static void resetForTests() { _instance.reset(); }

 private:
  // Scene bindings pass clip names.
  void playOneShotNamed(std::string clipName) {
    ref_play_one_shot(qv::ClipRef{std::move(clipName)});
  }
  [[nodiscard]] bool soundOn() const;
  void playInTurn(const std::vector<qv::ClipRef>& clips, std::int32_t& index, const char* what);
  void playOnce(const qv::ClipRef& clip);

  qv::scene::Ref<qv::audio::AudioSource> ref_audio;  // the one-shots; the same source
  static inline qv::scene::Ref<Sound_Controller> _instance;
  std::int32_t whistle_Index = 0;
  std::int32_t voiceIndex = 0;
  [[maybe_unused]] std::int32_t death_voiceIndex = 0;  // no operation reads or writes it
};

}  // namespace quorvale
