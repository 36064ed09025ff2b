/*
 * Turns the bytes of a WAV file into its format and, on request, float samples. readWavFile()
 * checks the path, loads the whole file and hands it to parseWav(), which walks the chunks until
 * the first data chunk, where it returns. The fmt chunk has to come before that, since frame count
 * and decoding both depend on it. Failures come back as text in the result, and readWavFile() puts
 * the path in front of parse errors.
 */
#include "platform/audio/wav_reader.h"

#include <fmt/format.h>

#include <fstream>
#include <string_view>

namespace qv::audio {
namespace {

constexpr std::uint16_t kPcmFormatTag = 1;

// Assembles the little-endian value byte by byte, so neither the host's byte order nor the
// alignment of `at` matters. The caller makes sure four bytes are there.
std::uint32_t readU32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::uint16_t readU16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

bool tagIs(std::span<const std::uint8_t> b, std::size_t at, std::string_view tag) {
  for (std::size_t i = 0; i < 4; ++i) {
    if (b[at + i] != static_cast<std::uint8_t>(tag[i])) return false;
  }
  return true;
}

WavResult failure(std::string why) {
  return WavResult{std::nullopt, std::move(why)};
}

// Returns the reason for refusal, or nullopt when the format is usable. `out` may be partly filled
// on refusal, so the caller copies it only on success.
std::optional<std::string> parseFormatChunk(std::span<const std::uint8_t> chunk, WavFormat& out) {
  if (chunk.size() < 16) return "fmt chunk shorter than 16 bytes";
  const std::uint16_t tag = readU16(chunk, 0);
  if (tag != kPcmFormatTag) return fmt::format("format tag {} is not integer PCM", tag);
  out.channels = readU16(chunk, 2);
  // A rate above the int range turns negative here and is refused by the check below.
  out.sampleRate = static_cast<int>(readU32(chunk, 4));
  out.bitsPerSample = readU16(chunk, 14);
  if (out.channels == 0) return "zero channels";
  if (out.sampleRate <= 0) return "sample rate is not positive";
  if (out.bitsPerSample != 8 && out.bitsPerSample != 16) {
    return fmt::format("{}-bit samples are not supported", out.bitsPerSample);
  }
  return std::nullopt;
}

std::vector<float> decode(std::span<const std::uint8_t> data, const WavFormat& format) {
  std::vector<float> samples(format.frames * static_cast<std::size_t>(format.channels));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (format.bitsPerSample == 16) {
      // 16-bit samples are signed: -32768 becomes -1 and 32767 just under 1.
      samples[i] = static_cast<std::int16_t>(readU16(data, i * 2)) / 32768.0f;
    } else {
      // 8-bit samples are unsigned with silence at 128: 0 becomes -1, 128 becomes 0 and 255 about
      // 0.992.
      samples[i] = (static_cast<int>(data[i]) - 128) / 128.0f;
    }
  }
  return samples;
}

}  // namespace

WavResult parseWav(std::span<const std::uint8_t> bytes, bool decodeSamples) {
  if (bytes.size() < 12 || !tagIs(bytes, 0, "RIFF") || !tagIs(bytes, 8, "WAVE")) {
    return failure("not a RIFF/WAVE file");
  }
  std::optional<WavFormat> format;
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::size_t size = readU32(bytes, at + 4);
    const std::size_t body = at + 8;
    // The loop condition keeps `body` within the file, so the subtraction cannot wrap, as adding a
    // huge `size` to `body` might.
    if (size > bytes.size() - body) {
      return failure(fmt::format("chunk at byte {} runs past the end of the file", at));
    }
    const auto chunk = bytes.subspan(body, size);
    if (tagIs(bytes, at, "fmt ")) {
      WavFormat parsed;
      if (auto why = parseFormatChunk(chunk, parsed)) return failure(*why);
      format = parsed;
    } else if (tagIs(bytes, at, "data")) {
      if (!format) return failure("data chunk comes before the fmt chunk");
      const std::size_t frameBytes =
          static_cast<std::size_t>(format->channels) * (format->bitsPerSample / 8);
      // Integer division drops a partial last frame: 10 bytes of 16-bit stereo at 4 bytes a frame
      // make 2 frames. The format checks rule out a zero divisor.
      format->frames = size / frameBytes;
      WavData wav{*format, {}};
      if (decodeSamples) wav.samples = decode(chunk, *format);
      return WavResult{std::move(wav), {}};
    }
    // A 5-byte chunk at byte 12 has its body at 20, so the next one starts at 26.
    at = body + size + (size & 1);  // chunks are padded to an even size
  }
  return failure(format ? "no data chunk" : "no fmt chunk");
}

std::optional<std::string> unreadableFileReason(const std::filesystem::path& path) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) return fmt::format("no file '{}'", path.string());
  if (!std::filesystem::is_regular_file(status)) {
    return fmt::format("'{}' is not a regular file", path.string());
  }
  if (!std::ifstream(path, std::ios::binary)) return fmt::format("cannot open '{}'", path.string());
  return std::nullopt;
}

WavResult readWavFile(const std::filesystem::path& path, bool decodeSamples) {
  if (auto why = unreadableFileReason(path)) return failure(*why);
  // Opened at the end so that tellg() gives the file size.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  const std::streamoff size = in.tellg();
  std::vector<std::uint8_t> bytes(size > 0 ? static_cast<std::size_t>(size) : 0);
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // An empty file gets past this, as reading zero bytes succeeds, and parseWav() then refuses it
  // for lacking the header.
  if (!in) return failure(fmt::format("cannot read '{}'", path.string()));
  WavResult result = parseWav(bytes, decodeSamples);
  if (!result.wav) result.error = fmt::format("'{}': {}", path.string(), result.error);
  return result;
}

}  // namespace qv::audio
