#pragma once
// Scene components over the audio device: a source that plays clips by name, and a listener.
// The device is the world's AudioDevice service; without one (a tool that loads scenes only)
// the components do nothing.

#include <string>

#include "platform/audio/audio_device.h"
#include "platform/scene/component.h"
#include "platform/scene/value_types.h"

namespace qv::scene {
class TypeRegistry;
}

namespace qv::audio {

class AudioSource : public scene::Component {
 public:
  // Scene fields.
  ClipRef clip;
  float volume = 1.0f;
  bool loop = false;
  bool playOnAwake = false;

  ~AudioSource() override;

  // Plays `clip` from its start (replacing what the source played).
  void Play();
  void Stop();
  // Plays `oneShot` over what the source plays, without stopping it; volumeScale multiplies the
  // source's volume for this clip only.
  void PlayOneShot(const ClipRef& oneShot, float volumeScale = 1.0f);
  [[nodiscard]] bool isPlaying() const;
  void setVolume(float v);
  void setPitch(float pitch);

  void onCreated() override;
  void onDestroyed() override;

 private:
  AudioDevice* device() const;
  SourceId ensureSource();
  ClipId clipId(const ClipRef& ref) const;

  SourceId source_;
  AudioDevice* owner_ = nullptr;
};

// Counts as one listener while enabled on a shown node: with none, nothing is heard.
class AudioListener : public scene::Component {
 public:
  void onEnabled() override;
  void onDisabled() override;

 private:
  AudioDevice* counted_ = nullptr;
};

void registerAudioComponents(scene::TypeRegistry& registry);

}  // namespace qv::audio
