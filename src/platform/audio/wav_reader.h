#pragma once
// Reads PCM WAV files: the recording backend needs a clip's length without SDL, and the sound
// generator's output is checked with it. 8- and 16-bit integer PCM, any channel count.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qv::audio {

struct WavFormat {
  int channels = 0;
  int sampleRate = 0;
  int bitsPerSample = 0;
  std::size_t frames = 0;
  [[nodiscard]] double seconds() const {
    return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0.0;
  }
};

struct WavData {
  WavFormat format;
  // Interleaved, scaled to [-1, 1). Empty when only the format was asked for.
  std::vector<float> samples;
};

struct WavResult {
  std::optional<WavData> wav;
  std::string error;  // why `wav` is empty
};

// Why `path` cannot be read as a clip (missing, a folder...), or nothing when it can be opened.
[[nodiscard]] std::optional<std::string> unreadableFileReason(const std::filesystem::path& path);

[[nodiscard]] WavResult parseWav(std::span<const std::uint8_t> bytes, bool decodeSamples = true);
[[nodiscard]] WavResult readWavFile(const std::filesystem::path& path, bool decodeSamples = true);

}  // namespace qv::audio
