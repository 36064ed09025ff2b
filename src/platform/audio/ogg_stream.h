#pragma once
// An Ogg Vorbis file decoded a little at a time, for music: a three-minute track held as
// 16-bit samples costs about 30 MB, its stream a few hundred kilobytes. open() parses the
// headers (main thread); read() then decodes on whichever thread mixes the sound.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

namespace qv::audio {

class OggStream {
 public:
  // Null when the file is not a readable Ogg Vorbis stream.
  static std::unique_ptr<OggStream> open(const std::filesystem::path& path);
  ~OggStream();
  OggStream(const OggStream&) = delete;
  OggStream& operator=(const OggStream&) = delete;

  [[nodiscard]] int channels() const { return channels_; }
  [[nodiscard]] int sampleRate() const { return sampleRate_; }

  // Fills `out` with interleaved native-endian 16-bit frames and returns how many frames it
  // wrote. A looping stream starts over at its end and fills the whole span; otherwise fewer
  // frames than asked means the stream is over (or damaged: it ends there).
  std::size_t read(std::span<std::int16_t> out, bool loop);

 private:
  struct File;
  explicit OggStream(std::unique_ptr<File> file);

  std::unique_ptr<File> file_;
  int channels_ = 0;
  int sampleRate_ = 0;
};

}  // namespace qv::audio
