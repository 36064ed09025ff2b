// The generator's writer and the device's reader, against the byte layout and each other.

#include "platform/audio/wav_reader.h"
#include "soundgen/wav_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace qv {
namespace {

// Reads four bytes, lowest first; at + 3 must be inside the buffer, as nothing checks it. The top
// byte is cast before the shift because a promoted int would overflow from 0x80 upwards.
std::uint32_t u32At(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::uint16_t u16At(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

TEST(WavWriter, HeaderFieldsMatchTheSamples) {
  const std::vector<float> stereo{0.0f, 0.5f, -0.5f, 1.0f, 0.25f, -1.0f};  // three frames
  const auto bytes = soundgen::encodeWav(stereo, 2, 44100);
  // A 44-byte header and six samples of two bytes. It is fatal on failure because the reads below
  // index without a bounds check.
  ASSERT_EQ(bytes.size(), 44u + 12u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
  // The RIFF size leaves out its own tag and size field: 56 - 8 = 48.
  EXPECT_EQ(u32At(bytes, 4), bytes.size() - 8);
  EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(u32At(bytes, 16), 16u);
  EXPECT_EQ(u16At(bytes, 20), 1u);  // PCM
  EXPECT_EQ(u16At(bytes, 22), 2u);
  EXPECT_EQ(u32At(bytes, 24), 44100u);
  // Two channels of two bytes make four bytes a frame.
  EXPECT_EQ(u32At(bytes, 28), 44100u * 4);  // bytes per second
  EXPECT_EQ(u16At(bytes, 32), 4u);          // block align
  EXPECT_EQ(u16At(bytes, 34), 16u);
  EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
  EXPECT_EQ(u32At(bytes, 40), 12u);
  // Sample n starts at byte 44 + 2n, so 46 is the second. 0.5 * 32767 = 16383.5, which rounds to
  // 16384.
  EXPECT_EQ(static_cast<std::int16_t>(u16At(bytes, 46)), 16384);   // 0.5
  EXPECT_EQ(static_cast<std::int16_t>(u16At(bytes, 50)), 32767);   // 1.0
  EXPECT_EQ(static_cast<std::int16_t>(u16At(bytes, 54)), -32767);  // -1.0
}

TEST(WavWriter, ClampsOverloadsAndRefusesBadShapes) {
  const auto bytes = soundgen::encodeWav({3.0f, -7.0f}, 1, 8000);
  EXPECT_EQ(static_cast<std::int16_t>(u16At(bytes, 44)), 32767);
  // Full scale is symmetric, so even a large negative overload stops at -32767 and -32768 is not
  // written.
  EXPECT_EQ(static_cast<std::int16_t>(u16At(bytes, 46)), -32767);
  EXPECT_TRUE(soundgen::encodeWav({0.0f}, 0, 44100).empty());
  // Three samples do not fill whole stereo frames. writeWav reports failure as a non-empty text,
  // here for the shape and below for a directory that does not exist.
  EXPECT_NE(soundgen::writeWav("/tmp/qv_unused.wav", {0.0f, 0.0f, 0.0f}, 2, 44100), "");
  EXPECT_NE(soundgen::writeWav("/nonexistent-dir/x.wav", {0.0f}, 1, 44100), "");
}

TEST(WavRoundTrip, ReaderGetsBackWhatTheWriterWrote) {
  const std::vector<float> samples{0.0f, 0.25f, -0.75f, 0.5f};
  const auto bytes = soundgen::encodeWav(samples, 1, 22050);
  const audio::WavResult result = audio::parseWav(bytes);
  ASSERT_TRUE(result.wav) << result.error;
  EXPECT_EQ(result.wav->format.channels, 1);
  EXPECT_EQ(result.wav->format.sampleRate, 22050);
  EXPECT_EQ(result.wav->format.frames, 4u);
  ASSERT_EQ(result.wav->samples.size(), 4u);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // One 16-bit step of tolerance, since the samples were rounded to 16 bits on the way.
    EXPECT_NEAR(result.wav->samples[i], samples[i], 1.0 / 32767) << i;
  }
}

// A hand-built file: RIFF header, then chunks as given.
std::vector<std::uint8_t> riff(const std::vector<std::vector<std::uint8_t>>& chunks) {
  std::vector<std::uint8_t> body{'W', 'A', 'V', 'E'};
  for (const auto& c : chunks) body.insert(body.end(), c.begin(), c.end());
  std::vector<std::uint8_t> out{'R', 'I', 'F', 'F'};
  // The size covers the WAVE tag and the chunks, but not the eight bytes in front of them.
  const auto size = static_cast<std::uint32_t>(body.size());
  for (int s = 0; s < 32; s += 8) out.push_back(static_cast<std::uint8_t>(size >> s));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

// Builds one chunk from a tag of at least four characters. UINT32_MAX means the body's real size,
// so a test that declares a false size must pick another value, such as 0xFFFFFFF0.
std::vector<std::uint8_t> chunk(const char* tag, std::vector<std::uint8_t> body,
                                std::uint32_t declared = UINT32_MAX) {
  std::vector<std::uint8_t> out(tag, tag + 4);
  const std::uint32_t size =
      declared == UINT32_MAX ? static_cast<std::uint32_t>(body.size()) : declared;
  for (int s = 0; s < 32; s += 8) out.push_back(static_cast<std::uint8_t>(size >> s));
  out.insert(out.end(), body.begin(), body.end());
  // Chunks are aligned to two bytes. The pad byte is left out of the size field, so a reader has
  // to add it when skipping.
  if (body.size() % 2 == 1) out.push_back(0);
  return out;
}

std::vector<std::uint8_t> fmt(std::uint16_t tag, std::uint16_t channels, std::uint16_t bits) {
  const std::uint32_t rate = 8000;
  // Bytes per frame: two channels of 8 bits give 2, one of 32 bits gives 4.
  const auto align = static_cast<std::uint16_t>(channels * bits / 8);
  const std::uint32_t perSecond = rate * align;
  // The fields are little-endian, and the constant zeros are high bytes. They hold as long as
  // channels, align and bits stay below 256.
  return {static_cast<std::uint8_t>(tag),
          static_cast<std::uint8_t>(tag >> 8),
          static_cast<std::uint8_t>(channels),
          0,
          static_cast<std::uint8_t>(rate),
          static_cast<std::uint8_t>(rate >> 8),
          0,
          0,
          static_cast<std::uint8_t>(perSecond),
          static_cast<std::uint8_t>(perSecond >> 8),
          static_cast<std::uint8_t>(perSecond >> 16),
          0,
          static_cast<std::uint8_t>(align),
          0,
          static_cast<std::uint8_t>(bits),
          0};
}

TEST(WavReader, ReadsPcmPastUnknownChunksAndPadding) {
  // An odd-sized LIST chunk before the data must be skipped with its pad byte.
  const auto bytes = riff({chunk("fmt ", fmt(1, 2, 8)), chunk("LIST", {1, 2, 3}),
                           chunk("data", {128, 255, 0, 128, 64})});
  const audio::WavResult result = audio::parseWav(bytes);
  ASSERT_TRUE(result.wav) << result.error;
  EXPECT_EQ(result.wav->format.frames, 2u) << "a half frame at the end is dropped";
  // 8-bit samples are unsigned around 128: 255 gives 127/128 and 0 gives -1. Five bytes hold two
  // stereo frames, and the fifth is dropped.
  EXPECT_EQ(result.wav->samples, (std::vector<float>{0.0f, 127 / 128.0f, -1.0f, 0.0f}));
  EXPECT_DOUBLE_EQ(result.wav->format.seconds(), 2.0 / 8000);
}

TEST(WavReader, ExplainsWhatIsWrongWithABrokenFile) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* error;
  };
  const std::vector<std::uint8_t> tone{0, 0, 1, 0};
  auto truncated = riff({chunk("fmt ", fmt(1, 1, 16)), chunk("data", tone)});
  // Cut after the sizes were written, so the data chunk still declares four bytes but only two are
  // left.
  truncated.resize(truncated.size() - 2);
  // Each row breaks one thing and names a fragment of the message it must cause. In the last row,
  // adding the declared size to an offset in 32 bits would wrap to a small number, so it also
  // covers the bounds check against overflow.
  const Case cases[] = {
      {"empty", {}, "not a RIFF/WAVE"},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a RIFF/WAVE"},
      {"no fmt", riff({chunk("data", tone)}), "before the fmt"},
      {"no data", riff({chunk("fmt ", fmt(1, 1, 16))}), "no data chunk"},
      {"nothing", riff({}), "no fmt chunk"},
      {"float", riff({chunk("fmt ", fmt(3, 1, 32)), chunk("data", tone)}), "not integer PCM"},
      {"24-bit", riff({chunk("fmt ", fmt(1, 1, 24)), chunk("data", tone)}), "24-bit"},
      {"no channels", riff({chunk("fmt ", fmt(1, 0, 16)), chunk("data", tone)}), "zero channels"},
      {"short fmt", riff({chunk("fmt ", {1, 0, 1, 0})}), "shorter than 16"},
      {"cut short", truncated, "runs past the end"},
      {"huge size", riff({chunk("fmt ", fmt(1, 1, 16)), chunk("data", tone, 0xFFFFFFF0u)}),
       "runs past the end"},
  };
  for (const Case& c : cases) {
    const audio::WavResult result = audio::parseWav(c.bytes);
    EXPECT_FALSE(result.wav) << c.what;
    // Only the fragment has to match, so the rest of a message can be reworded without touching
    // this table.
    EXPECT_NE(result.error.find(c.error), std::string::npos) << c.what << ": " << result.error;
  }
}

TEST(WavReader, NamesTheFileItCannotOpen) {
  const audio::WavResult result = audio::readWavFile("/nonexistent/clip.wav");
  EXPECT_FALSE(result.wav);
  // The path in the message lets a user tell which of many clips failed to load.
  EXPECT_NE(result.error.find("/nonexistent/clip.wav"), std::string::npos);
}

}  // namespace
}  // namespace qv
