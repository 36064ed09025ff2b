#pragma once
// The device layer under the scene's audio sources and listeners. The app picks a backend
// (MixerAudioDevice for the game, RecordingAudioDevice for tests); scene components only talk to
// this interface. Main thread only.
//
// Rules every backend follows:
// - A source has one main clip (play) and any number of one-shots laid over it (playOneShot).
//   play() restarts from the beginning and replaces the main clip; one-shots keep going.
//   stop() silences the main clip and the source's one-shots alike, so a stopped source is
//   quiet at once (a door slam that outlives its car would sound like a bug).
// - isPlaying() is true while anything of the source still sounds or waits paused.
// - Nothing is heard unless at least one listener is enabled. Listeners are counted because the
//   scene may hold several listener components; muting keeps every clip running.
// - Global pause (app minimised, pause menu) freezes every source; clips started while paused
//   start paused. A source paused on its own stays paused when the global pause lifts.
// - Pitch applies to the main clip (the engine sound); one-shots play at their own pitch. A
//   clip that does not loop still lasts its natural length whatever the pitch.
// - Bad ids and clips are logged and ignored; playing an invalid clip does nothing.

#include "platform/audio/audio_ids.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace qv::audio {

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // The SDL driver in use, or "recording".
  [[nodiscard]] virtual std::string driverName() const = 0;

  // A missing or unreadable file logs an error and yields an invalid id. Loading a name twice
  // keeps the first clip and returns its id.
  virtual ClipId loadClip(std::string name, const std::filesystem::path& wav) = 0;
  // Every *.wav and *.ogg of `dir`, in name order, each named by its file stem. Returns how
  // many loaded.
  std::size_t loadClipsFromDir(const std::filesystem::path& dir);
  [[nodiscard]] virtual ClipId findClip(std::string_view name) const = 0;
  [[nodiscard]] virtual std::string clipName(ClipId clip) const = 0;
  [[nodiscard]] virtual double clipSeconds(ClipId clip) const = 0;

  virtual SourceId createSource() = 0;
  virtual void destroySource(SourceId source) = 0;

  virtual void play(SourceId source, ClipId clip, bool loop, float volume) = 0;
  // `volumeScale` multiplies the source's volume, for this one-shot only.
  virtual void playOneShot(SourceId source, ClipId clip, float volumeScale) = 0;
  virtual void stop(SourceId source) = 0;
  virtual void setVolume(SourceId source, float volume) = 0;
  // Clamped to [kMinPitch, kMaxPitch].
  virtual void setPitch(SourceId source, float pitch) = 0;
  virtual void setSourcePaused(SourceId source, bool paused) = 0;

  [[nodiscard]] virtual bool isPlaying(SourceId source) const = 0;
  // The main clip while it plays, else an invalid id.
  [[nodiscard]] virtual ClipId playingClip(SourceId source) const = 0;
  [[nodiscard]] virtual float volume(SourceId source) const = 0;
  [[nodiscard]] virtual float pitch(SourceId source) const = 0;
  [[nodiscard]] virtual bool sourcePaused(SourceId source) const = 0;
  // Would the player hear this source right now: something plays, it is not paused (on its own
  // or globally), a listener is enabled and its volume is above zero.
  [[nodiscard]] bool isAudible(SourceId source) const;

  // One call per enabled listener component; removeListener() when it is disabled or destroyed.
  void addListener();
  void removeListener();
  // For code with a single listener: true makes sure one is counted, false clears them all.
  void setListenerEnabled(bool enabled);
  [[nodiscard]] int listenerCount() const { return listeners_; }
  [[nodiscard]] bool listenerEnabled() const { return listeners_ > 0; }

  // The focus/minimise hook of the app.
  void setGlobalPause(bool paused);
  [[nodiscard]] bool globalPaused() const { return globalPaused_; }
  // A hold silences everything as the global pause does (a full-screen ad over the game), but
  // apart from it: lifting the hold leaves the game's own pause as the game set it.
  void setHeld(bool held);
  [[nodiscard]] bool held() const { return held_; }
  // Paused globally or held: nothing may sound.
  [[nodiscard]] bool silenced() const { return globalPaused_ || held_; }

 protected:
  AudioDevice() = default;
  // Called after the listener or the global pause changed what may be heard.
  virtual void onListenerChanged() = 0;
  virtual void onGlobalPauseChanged() = 0;

 private:
  int listeners_ = 0;
  bool globalPaused_ = false;
  bool held_ = false;
};

}  // namespace qv::audio
