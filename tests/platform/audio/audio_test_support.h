#pragma once
// Shared by the audio tests: where the build put the generated clips, and the mixer on SDL's
// silent dummy driver.

#include "platform/audio/mixer_audio_device.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace qv::audio::testing {

inline std::filesystem::path soundsDir() {
  return QV_SOUNDS_DIR;
}

// The generated clip: Ogg Vorbis for the music, WAV for the rest.
inline std::filesystem::path soundFile(const char* stem) {
  const auto ogg = soundsDir() / (std::string(stem) + ".ogg");
  return std::filesystem::exists(ogg) ? ogg : soundsDir() / (std::string(stem) + ".wav");
}

// CTest runs test cases in parallel processes; temp files must not collide between them.
inline std::filesystem::path uniqueTempPath(const std::string& stem) {
  return std::filesystem::temp_directory_path() /
         (stem + "_" + std::to_string(static_cast<long>(getpid())));
}

inline std::unique_ptr<MixerAudioDevice> openDummyMixer(MixerOptions options = {}) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  return MixerAudioDevice::open(options);
}

}  // namespace qv::audio::testing
