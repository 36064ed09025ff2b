#pragma once
// 16-bit PCM WAV output of the sound generator.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qv::soundgen {

// `interleaved` holds `channels` samples per frame in [-1, 1]; beyond that it is clamped. An
// incomplete last frame is dropped; non-positive channels or rate give no bytes at all.
[[nodiscard]] std::vector<std::uint8_t> encodeWav(const std::vector<float>& interleaved,
                                                  int channels, int sampleRate);

// Returns an empty string on success, else why the file could not be written.
[[nodiscard]] std::string writeWav(const std::filesystem::path& path,
                                   const std::vector<float>& interleaved, int channels,
                                   int sampleRate);

}  // namespace qv::soundgen
