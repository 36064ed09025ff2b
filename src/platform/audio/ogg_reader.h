#pragma once
// Reads Ogg Vorbis clips (the music) into the same shape as a WAV: the recording backend needs
// a clip's length, and the generated music is checked with it.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/audio/wav_reader.h"

namespace qv::audio {

// The format (bitsPerSample 0: decoded floats), and the samples when asked for.
[[nodiscard]] WavResult readOggFile(const std::filesystem::path& path, bool decodeSamples = true);

// A clip file of either kind, told apart by its extension (".ogg", else WAV).
[[nodiscard]] WavResult readClipFile(const std::filesystem::path& path, bool decodeSamples = true);

// The file extensions clips are loaded from.
[[nodiscard]] bool isClipFile(const std::filesystem::path& path);

}  // namespace qv::audio
