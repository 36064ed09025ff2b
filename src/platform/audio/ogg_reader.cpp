/*
 * Turns an Ogg Vorbis file into interleaved float samples, or only its channel count, rate and
 * length, and picks the reader for a clip by extension. The file is held by a scoped owner, so
 * returning early still closes it.
 */
#include "platform/audio/ogg_reader.h"

#include <vorbis/vorbisfile.h>

#include <fmt/format.h>

namespace qv::audio {
namespace {

// One open Vorbis file, closed when it goes.
class OggFile {
 public:
  explicit OggFile(const std::filesystem::path& path)
      : status_(ov_fopen(path.string().c_str(), &file_)) {}
  ~OggFile() {
    if (status_ == 0) ov_clear(&file_);
  }
  OggFile(const OggFile&) = delete;
  OggFile& operator=(const OggFile&) = delete;

  [[nodiscard]] bool open() const { return status_ == 0; }
  OggVorbis_File& get() { return file_; }

 private:
  // Declared before status_ because members initialise in this order: the file must be zeroed
  // before ov_fopen fills it.
  OggVorbis_File file_{};
  int status_;
};

void decodeAll(OggVorbis_File& file, int channels, WavData& out) {
  out.samples.reserve(out.format.frames * static_cast<std::size_t>(channels));
  int section = 0;
  for (;;) {
    float** pcm = nullptr;
    // Gives up to 4096 frames as one array per channel, so the loop below interleaves them. Zero
    // is the end and a negative value an error; both stop decoding.
    const long frames = ov_read_float(&file, &pcm, 4096, &section);
    if (frames <= 0) break;
    for (long i = 0; i < frames; ++i) {
      for (int ch = 0; ch < channels; ++ch) out.samples.push_back(pcm[ch][i]);
    }
  }
  // The count decoded replaces the announced one: 8820 stereo samples make 4410 frames.
  out.format.frames = out.samples.size() / static_cast<std::size_t>(channels);
}

}  // namespace

WavResult readOggFile(const std::filesystem::path& path, bool decodeSamples) {
  WavResult result;
  if (auto why = unreadableFileReason(path)) {
    result.error = *why;
    return result;
  }
  OggFile file(path);
  const vorbis_info* info = file.open() ? ov_info(&file.get(), -1) : nullptr;
  const ogg_int64_t frames = file.open() ? ov_pcm_total(&file.get(), -1) : -1;
  if (!info || frames < 0 || info->channels < 1) {
    result.error = fmt::format("{} is not an Ogg Vorbis file", path.string());
    return result;
  }
  WavData data;
  data.format.channels = info->channels;
  data.format.sampleRate = static_cast<int>(info->rate);
  data.format.frames = static_cast<std::size_t>(frames);
  if (decodeSamples) decodeAll(file.get(), info->channels, data);
  result.wav = std::move(data);
  return result;
}

WavResult readClipFile(const std::filesystem::path& path, bool decodeSamples) {
  // The match is case-sensitive, so ".OGG" goes to the WAV reader.
  return path.extension() == ".ogg" ? readOggFile(path, decodeSamples)
                                    : readWavFile(path, decodeSamples);
}

bool isClipFile(const std::filesystem::path& path) {
  return path.extension() == ".wav" || path.extension() == ".ogg";
}

}  // namespace qv::audio
