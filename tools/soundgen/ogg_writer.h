#pragma once
// Ogg Vorbis output of the sound generator, for the long clips (the music): a tenth of the
// size of 16-bit PCM, and SDL_mixer plays it as it plays a WAV.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qv::soundgen {

// Clips longer than this are stored as Ogg Vorbis, the rest as WAV (no decoding at load).
inline constexpr double kCompressAfterSeconds = 10.0;

// `interleaved` holds `channels` samples per frame in [-1, 1]. The same samples always give
// the same bytes. Empty when the encoder refuses the format.
[[nodiscard]] std::vector<std::uint8_t> encodeOgg(const std::vector<float>& interleaved,
                                                  int channels, int sampleRate);

// Returns an empty string on success, else why the file could not be written.
[[nodiscard]] std::string writeOgg(const std::filesystem::path& path,
                                   const std::vector<float>& interleaved, int channels,
                                   int sampleRate);

}  // namespace qv::soundgen
