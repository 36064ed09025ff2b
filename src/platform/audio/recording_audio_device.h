#pragma once
// The test backend: no SDL, no sound. It keeps the same rules as the mixer (see audio_device.h),
// records every play, one-shot and stop as an event, and runs on a clock the test advances, so
// clips that do not loop end when their length has been played.

#include "platform/audio/audio_device.h"
#include "platform/audio/clip_registry.h"
#include "platform/audio/source_registry.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv::audio {

enum class EventKind { play, oneShot, stop };

// What one clip is doing across every source, for scripts and tests.
struct ClipActivity {
  bool playing = false;  // some source plays it (as its main clip or a one-shot), paused or not
  bool heard = false;    // ... and the player hears it: not paused, a listener on, volume > 0
  int starts = 0;        // plays and one-shots of it since the last resetStarts()
};

struct AudioEvent {
  std::uint64_t sequence = 0;  // 0, 1, 2... in call order
  double time = 0.0;           // the device clock when the call was made
  SourceId source;
  std::string clip;  // for stop: the main clip that was stopped, empty if none
  EventKind kind = EventKind::play;
  bool loop = false;
  // play/oneShot: would the player hear it as it starts; stop: was the source audible before.
  bool heard = false;
  float volume = 0.0f;  // effective volume (a one-shot's includes the source's)
};

class RecordingAudioDevice final : public AudioDevice {
 public:
  RecordingAudioDevice() = default;

  [[nodiscard]] std::string driverName() const override { return "recording"; }

  // Reads the WAV header only to learn the clip's length.
  ClipId loadClip(std::string name, const std::filesystem::path& wav) override;
  // A clip without a file, for tests of code above this layer.
  ClipId registerClip(std::string name, double seconds);
  [[nodiscard]] ClipId findClip(std::string_view name) const override;
  [[nodiscard]] std::string clipName(ClipId clip) const override;
  [[nodiscard]] double clipSeconds(ClipId clip) const override;

  SourceId createSource() override;
  void destroySource(SourceId source) override;
  void play(SourceId source, ClipId clip, bool loop, float volume) override;
  void playOneShot(SourceId source, ClipId clip, float volumeScale) override;
  void stop(SourceId source) override;
  void setVolume(SourceId source, float volume) override;
  void setPitch(SourceId source, float pitch) override;
  void setSourcePaused(SourceId source, bool paused) override;

  [[nodiscard]] bool isPlaying(SourceId source) const override;
  [[nodiscard]] ClipId playingClip(SourceId source) const override;
  [[nodiscard]] float volume(SourceId source) const override;
  [[nodiscard]] float pitch(SourceId source) const override;
  [[nodiscard]] bool sourcePaused(SourceId source) const override;

  // Name of the main clip while it plays, else empty.
  [[nodiscard]] std::string currentClip(SourceId source) const;
  [[nodiscard]] std::size_t oneShotsPlaying(SourceId source) const;

  // Moves the clock; sources that are not paused (globally or on their own) play on.
  void advanceTime(double seconds);
  [[nodiscard]] double now() const { return now_; }

  [[nodiscard]] const std::vector<AudioEvent>& events() const { return events_; }
  void clearEvents() { events_.clear(); }
  // A long run that reads no events turns the list off, so it does not grow for hours; the
  // clip activity below is kept either way.
  void setKeepEvents(bool keep) { keepEvents_ = keep; }

  [[nodiscard]] ClipActivity clipActivity(std::string_view clip) const;
  void resetStarts() { starts_.clear(); }

 protected:
  void onListenerChanged() override {}
  void onGlobalPauseChanged() override {}

 private:
  struct Clip {
    double seconds = 0.0;
  };
  struct Voice {
    ClipId clip;
    double length = 0.0;
    double elapsed = 0.0;
    bool loop = false;
    float scale = 1.0f;
    [[nodiscard]] bool finished() const { return length <= 0.0 || (!loop && elapsed >= length); }
  };
  struct Source {
    std::optional<Voice> main;
    std::vector<Voice> oneShots;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool paused = false;
  };

  [[nodiscard]] bool heardAt(const Source& source, float volume) const;
  [[nodiscard]] bool usableClip(ClipId clip, SourceId source, std::string_view action) const;
  void record(SourceId source, ClipId clip, EventKind kind, bool loop, bool heard, float volume);

  std::map<std::string, int, std::less<>> starts_;
  bool keepEvents_ = true;
  ClipRegistry<Clip> clips_;
  SourceRegistry<Source> sources_;
  std::vector<AudioEvent> events_;
  std::uint64_t nextSequence_ = 0;
  double now_ = 0.0;
};

}  // namespace qv::audio
