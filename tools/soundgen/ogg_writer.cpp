/*
 * Encodes float samples to Ogg Vorbis in memory, then writes the result to disk in one go. The
 * order of calls is fixed: headers first, then the audio in blocks, each drained into pages as it
 * is analysed, then an end mark and a final flush. An Encoder holds the library state for one
 * encode. Failure travels up as an empty byte vector, which writeOgg() turns into a message.
 */
#include "soundgen/ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <fstream>

namespace qv::soundgen {
namespace {

// Synthesized music is clean; this VBR quality (about 80 kbit/s stereo) cannot be told from
// the PCM on a phone speaker.
constexpr float kQuality = 0.2f;
// A fixed stream serial keeps the bytes the same from build to build.
constexpr int kSerial = 0x51560001;
// Feeding the audio in pieces bounds the library's analysis buffer, however long the clip.
constexpr int kBlockFrames = 4096;

// The libvorbis state of one encode, released in reverse order of setting up.
struct Encoder {
  vorbis_info info{};
  vorbis_comment comment{};
  vorbis_dsp_state dsp{};
  vorbis_block block{};
  ogg_stream_state stream{};
  // Stays false when the library rejects the settings; the destructor then clears only info, the
  // one part set up by then.
  bool ready = false;

  Encoder(int channels, int sampleRate) {
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, sampleRate, kQuality) != 0) return;
    vorbis_comment_init(&comment);
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_init(&stream, kSerial);
    ready = true;
  }
  ~Encoder() {
    if (ready) {
      ogg_stream_clear(&stream);
      vorbis_block_clear(&block);
      vorbis_dsp_clear(&dsp);
      vorbis_comment_clear(&comment);
    }
    vorbis_info_clear(&info);
  }
  // The library structs own heap memory and point at one another, so a copy would release the same
  // memory twice.
  Encoder(const Encoder&) = delete;
  Encoder& operator=(const Encoder&) = delete;
};

// A page points into the stream's own buffers, which later calls reuse, so its bytes are copied
// out at once.
void append(std::vector<std::uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

void writeHeaders(Encoder& e, std::vector<std::uint8_t>& out) {
  ogg_packet header;
  ogg_packet comments;
  ogg_packet codebooks;
  vorbis_analysis_headerout(&e.dsp, &e.comment, &header, &comments, &codebooks);
  ogg_stream_packetin(&e.stream, &header);
  ogg_stream_packetin(&e.stream, &comments);
  ogg_stream_packetin(&e.stream, &codebooks);
  // Flushing closes the page after the headers, because the format wants audio to begin on a fresh
  // one.
  ogg_page page;
  while (ogg_stream_flush(&e.stream, &page) != 0) append(out, page);
}

// Takes the blocks the analysis has ready and writes the pages they fill.
void drain(Encoder& e, std::vector<std::uint8_t>& out) {
  ogg_packet packet;
  ogg_page page;
  while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
    // No packet is taken here; the finished ones come from the bitrate manager in the loop below.
    vorbis_analysis(&e.block, nullptr);
    vorbis_bitrate_addblock(&e.block);
    while (vorbis_bitrate_flushpacket(&e.dsp, &packet) != 0) {
      ogg_stream_packetin(&e.stream, &packet);
      while (ogg_stream_pageout(&e.stream, &page) != 0) append(out, page);
    }
  }
}

}  // namespace

std::vector<std::uint8_t> encodeOgg(const std::vector<float>& interleaved, int channels,
                                    int sampleRate) {
  // Also protects the division by channels further down.
  if (channels < 1 || sampleRate < 1) return {};
  Encoder e(channels, sampleRate);
  if (!e.ready) return {};
  std::vector<std::uint8_t> out;
  writeHeaders(e, out);
  // Rounds down, so an incomplete last frame is ignored.
  const auto frames = interleaved.size() / static_cast<std::size_t>(channels);
  for (std::size_t at = 0; at < frames; at += kBlockFrames) {
    // The last block takes what is left: 10000 frames go in as 4096, 4096 and 1808.
    const auto count = static_cast<int>(std::min<std::size_t>(kBlockFrames, frames - at));
    float** buffer = vorbis_analysis_buffer(&e.dsp, count);
    for (int i = 0; i < count; ++i) {
      for (int ch = 0; ch < channels; ++ch) {
        // In stereo, the right channel of frame 5 is value 11.
        const float s = interleaved[(at + static_cast<std::size_t>(i)) * channels + ch];
        buffer[ch][i] = std::clamp(s, -1.0f, 1.0f);
      }
    }
    vorbis_analysis_wrote(&e.dsp, count);
    drain(e, out);
  }
  vorbis_analysis_wrote(&e.dsp, 0);  // the end of the stream
  drain(e, out);
  ogg_page page;
  while (ogg_stream_flush(&e.stream, &page) != 0) append(out, page);
  return out;
}

std::string writeOgg(const std::filesystem::path& path, const std::vector<float>& interleaved,
                     int channels, int sampleRate) {
  // Encoding comes before opening the file, so a failed encode leaves an existing file untouched.
  const std::vector<std::uint8_t> bytes = encodeOgg(interleaved, channels, sampleRate);
  if (bytes.empty()) return "cannot encode " + path.string() + " as Ogg Vorbis";
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return "cannot write " + path.string();
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Closing writes out what is still buffered, so a full disk shows up in the check below.
  out.close();
  if (!out) return "cannot write " + path.string();
  return {};
}

}  // namespace qv::soundgen
