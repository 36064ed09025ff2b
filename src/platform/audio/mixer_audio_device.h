#pragma once
// The game's backend on SDL2_mixer. One source owns a main channel (its play() clip, pitched by a
// PitchResampler effect) plus one channel per one-shot still sounding. Channels are taken from a
// pool that grows when every channel is busy, so overlapping one-shots are not dropped.
// SDL_mixer is global: only one MixerAudioDevice may be open at a time, and the app must leave
// SDL's audio subsystem to it.
//
// The output may open after the device is made (openLater, then openOutput): probing the sound
// driver takes a while, and a game should show its first frame first. Until then clips are
// known by their files and what is played waits, to start when the output opens.

#include "platform/audio/audio_device.h"
#include "platform/audio/clip_registry.h"
#include "platform/audio/pitch_resampler.h"
#include "platform/audio/source_registry.h"
#include "platform/audio/stream_resampler.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace qv::audio {

struct MixerOptions {
  std::string driver;           // empty: SDL's own choice (SDL_AUDIODRIVER is honoured)
  bool fallbackToDummy = true;  // no sound device: run silently on SDL's dummy driver
  int frequency = 44100;
  int bufferFrames = 1024;
  int channels = 32;
  int maxChannels = 128;
};

class MixerAudioDevice final : public AudioDevice {
 public:
  // Null (with the reason logged) when no driver could be opened.
  static std::unique_ptr<MixerAudioDevice> open(const MixerOptions& options = {});
  // A device whose output is not open yet; null (logged) for bad options.
  static std::unique_ptr<MixerAudioDevice> openLater(const MixerOptions& options = {});
  // Opens the sound output and starts what waited for it; true when open. False, with the
  // reason logged, when no driver opens: the device then stays silent.
  bool openOutput();
  [[nodiscard]] bool outputOpen() const { return open_; }
  ~MixerAudioDevice() override;

  [[nodiscard]] std::string driverName() const override {
    return open_ ? driver_ : std::string("none (not open yet)");
  }
  [[nodiscard]] int mixerChannels() const { return static_cast<int>(channels_.size()); }

  ClipId loadClip(std::string name, const std::filesystem::path& wav) override;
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

 protected:
  void onListenerChanged() override;
  void onGlobalPauseChanged() override;

 private:
  struct Clip {
    std::filesystem::path file;
    Mix_Chunk* chunk = nullptr;
    double seconds = 0.0;
    // A compressed clip (the music) is not held decoded: every play streams it from its file,
    // so loading costs nothing and a long track only a small buffer while it plays.
    std::filesystem::path stream;
    // A WAV at the device's rate is held as it was made (mono stays mono), in a buffer of its
    // own size; SDL_mixer's conversion would widen it and keep room to spare besides.
    std::vector<std::int16_t> pcm;
    int pcmChannels = 0;
  };
  struct Source {
    int mainChannel = -1;
    ClipId mainClip;
    std::vector<int> oneShotChannels;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool paused = false;
    // Played before the output opened: started when it opens.
    ClipId waitingMain;
    bool waitingLoop = false;
    std::vector<std::pair<ClipId, float>> waitingOneShots;
  };
  struct Channel {
    SourceId owner;
    float scale = 1.0f;
    std::unique_ptr<PitchResampler> resampler = std::make_unique<PitchResampler>();
    std::unique_ptr<StreamResampler> streamer = std::make_unique<StreamResampler>();
  };

  explicit MixerAudioDevice(const MixerOptions& options);

  [[nodiscard]] bool ownedBy(int channel, SourceId source) const;
  [[nodiscard]] std::vector<int> channelsOf(SourceId source) const;
  [[nodiscard]] int mixVolume(int channel) const;
  int acquireChannel(SourceId owner, float scale);
  void unlinkFromOwner(int channel);
  bool startChannel(int channel, const Clip& clip, bool loop, bool pitched);
  bool startStream(int channel, const Clip& clip, bool loop);
  bool startPcm(int channel, const Clip& clip, bool loop);
  void haltChannel(int channel);
  void applyVolume(SourceId source);
  const Clip* usableClip(ClipId clip, SourceId source, std::string_view action) const;
  // Decodes the clip or sets it up to stream; false (logged) when it cannot be played.
  bool loadSamples(std::string_view name, Clip& clip) const;
  [[nodiscard]] bool streamable(const std::filesystem::path& file, double& seconds) const;
  [[nodiscard]] bool loadPcm(Clip& clip) const;
  [[nodiscard]] bool waiting(SourceId source) const;
  void startWaitingPlays();

  MixerOptions options_;
  bool open_ = false;
  std::string driver_;
  int frameRate_;
  int outputChannels_ = 2;
  std::vector<Channel> channels_;
  // What a streaming channel "plays" under its effect: a short loop of silence.
  std::vector<std::uint8_t> silence_;
  Mix_Chunk* silenceChunk_ = nullptr;
  ClipRegistry<Clip> clips_;
  SourceRegistry<Source> sources_;
};

}  // namespace qv::audio
