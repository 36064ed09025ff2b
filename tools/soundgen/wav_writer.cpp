/*
 * Encodes float samples as a WAV file in memory, then writes it to disk in one go. The header
 * comes first and states the data size, so that size is worked out before any sample is converted.
 * The small put helpers append to the same byte vector, which makes the order of calls the file
 * layout.
 */
#include "soundgen/wav_writer.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace qv::soundgen {
namespace {

void putU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  // Lowest byte first, as RIFF requires: 0x0102 is stored as 02 01 00 00.
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void putU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void putTag(std::vector<std::uint8_t>& out, const char* tag) {
  // Copies exactly four characters and leaves out the terminator.
  out.insert(out.end(), tag, tag + 4);
}

}  // namespace

std::vector<std::uint8_t> encodeWav(const std::vector<float>& interleaved, int channels,
                                    int sampleRate) {
  if (channels < 1 || sampleRate < 1) return {};
  const auto frames = interleaved.size() / static_cast<std::size_t>(channels);
  const auto dataBytes = static_cast<std::uint32_t>(frames * channels * 2);
  const auto blockAlign = static_cast<std::uint16_t>(channels * 2);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  putTag(out, "RIFF");
  // Counts what follows this field: 4 bytes of WAVE, 24 of format chunk and 8 of data header, plus
  // the samples.
  putU32(out, 36 + dataBytes);
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  putU32(out, 16);
  putU16(out, 1);  // integer PCM
  putU16(out, static_cast<std::uint16_t>(channels));
  putU32(out, static_cast<std::uint32_t>(sampleRate));
  // Bytes per second: 44100 Hz in stereo gives 176400.
  putU32(out, static_cast<std::uint32_t>(sampleRate) * blockAlign);
  putU16(out, blockAlign);
  putU16(out, 16);
  putTag(out, "data");
  putU32(out, dataBytes);
  for (std::size_t i = 0; i < frames * channels; ++i) {
    const float clamped = std::clamp(interleaved[i], -1.0f, 1.0f);
    // Scaling by 32767 keeps both ends in range: 1 becomes 32767 and -1 becomes -32767.
    const auto value = static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
    putU16(out, static_cast<std::uint16_t>(value));
  }
  return out;
}

std::string writeWav(const std::filesystem::path& path, const std::vector<float>& interleaved,
                     int channels, int sampleRate) {
  if (channels < 1 || sampleRate < 1) return "channels and sample rate must be positive";
  // Stricter than encodeWav, which would drop the partial frame without a word.
  if (interleaved.size() % static_cast<std::size_t>(channels) != 0) return "a frame is cut short";
  const std::vector<std::uint8_t> bytes = encodeWav(interleaved, channels, sampleRate);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return "cannot create " + path.string();
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) return "cannot write " + path.string();
  return {};
}

}  // namespace qv::soundgen
