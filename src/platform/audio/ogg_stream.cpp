/*
 * Decodes Ogg Vorbis to 16-bit samples piece by piece, into a buffer the caller supplies. The
 * decoder state lives in a heap-held File that closes itself, and its read position carries over
 * from one read() to the next.
 */
#include "platform/audio/ogg_stream.h"

#include <SDL2/SDL_endian.h>
#include <vorbis/vorbisfile.h>

namespace qv::audio {

struct OggStream::File {
  OggVorbis_File vorbis{};
  bool opened = false;
  ~File() {
    if (opened) ov_clear(&vorbis);
  }
};

std::unique_ptr<OggStream> OggStream::open(const std::filesystem::path& path) {
  auto file = std::make_unique<File>();
  file->opened = ov_fopen(path.string().c_str(), &file->vorbis) == 0;
  if (!file->opened) return nullptr;
  const vorbis_info* info = ov_info(&file->vorbis, -1);
  // read() divides by the channel count, so zero must not get through. Returning here also closes
  // the file, through File's destructor.
  if (info == nullptr || info->channels < 1 || info->rate < 1) return nullptr;
  std::unique_ptr<OggStream> stream(new OggStream(std::move(file)));
  stream->channels_ = info->channels;
  stream->sampleRate_ = static_cast<int>(info->rate);
  return stream;
}

OggStream::OggStream(std::unique_ptr<File> file) : file_(std::move(file)) {}

// Defined here because File is complete only in this source file.
OggStream::~OggStream() = default;

std::size_t OggStream::read(std::span<std::int16_t> out, bool loop) {
  constexpr int kBigEndian = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0;
  const std::size_t frameBytes = sizeof(std::int16_t) * static_cast<std::size_t>(channels_);
  // Whole frames only: a span of 5 samples in stereo asks for 2 frames and leaves the last sample
  // untouched.
  const std::size_t wanted = out.size() / static_cast<std::size_t>(channels_);
  auto* bytes = reinterpret_cast<char*>(out.data());
  std::size_t filled = 0;  // bytes
  bool restarted = false;  // one rewind with nothing decoded after it: an empty stream
  int section = 0;
  while (filled < wanted * frameBytes) {
    // One call may return fewer bytes than asked, hence the loop. The 2 and 1 select signed 16-bit
    // samples.
    const long got =
        ov_read(&file_->vorbis, bytes + filled, static_cast<int>(wanted * frameBytes - filled),
                kBigEndian, 2, 1, &section);
    if (got > 0) {
      filled += static_cast<std::size_t>(got);
      restarted = false;
      continue;
    }
    // The end, or a damaged page: a loop starts over, anything else ends here.
    if (!loop || restarted || ov_raw_seek(&file_->vorbis, 0) != 0) break;
    restarted = true;
  }
  return filled / frameBytes;
}

}  // namespace qv::audio
