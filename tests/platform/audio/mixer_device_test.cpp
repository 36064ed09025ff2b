// The SDL_mixer backend on the dummy driver: opening, falling back, and the channel work under
// the shared rules (those are in device_contract_test.cpp).

#include "audio_test_support.h"
#include "platform/log/log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/audio/wav_reader.h"

namespace qv::audio {
namespace {

TEST(MixerDevice, OpensOnTheDummyDriverAndSaysSo) {
  log::CaptureSink sink;
  auto device = testing::openDummyMixer();
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->driverName(), "dummy");
  // The pool size under the default options, from which the pool test further down grows.
  EXPECT_EQ(device->mixerChannels(), 32);
  EXPECT_TRUE(sink.contains("using SDL driver 'dummy'"));
}

TEST(MixerDevice, FallsBackToDummyWhenTheDriverCannotStart) {
  log::CaptureSink sink;
  MixerOptions options;
  // No driver has this name, so the start must fail and the default options must lead to the dummy
  // driver.
  options.driver = "no_such_driver";
  auto device = MixerAudioDevice::open(options);
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->driverName(), "dummy");
  EXPECT_TRUE(sink.contains("falling back"));
}

TEST(MixerDevice, RefusesBadOptionsASecondDeviceAndAFailedDriver) {
  MixerOptions noFallback;
  noFallback.driver = "no_such_driver";
  noFallback.fallbackToDummy = false;
  MixerOptions noChannels;
  noChannels.channels = 0;
  log::CaptureSink sink;
  // Both refusals must leave nothing open behind them, or the valid open below would be refused
  // too.
  EXPECT_EQ(MixerAudioDevice::open(noFallback), nullptr);
  EXPECT_EQ(MixerAudioDevice::open(noChannels), nullptr);
  auto first = testing::openDummyMixer();
  ASSERT_NE(first, nullptr);
  // first is still alive here, and only one device may be open at a time.
  EXPECT_EQ(testing::openDummyMixer(), nullptr);
  EXPECT_TRUE(sink.contains("already open"));
}

TEST(MixerDevice, ReopensAfterTheFirstDeviceCloses) {
  // The returned device is a temporary, destroyed when the statement ends, so it is closed before
  // the next line opens another. A close that left the mixer open would make the second result
  // null.
  ASSERT_NE(testing::openDummyMixer(), nullptr);
  EXPECT_NE(testing::openDummyMixer(), nullptr);
}

// Opens the default dummy device with a listener and one long clip. The tests then look past the
// device at SDL_mixer's own channels, where -1 asks about all of them at once.
class MixerChannels : public ::testing::Test {
 protected:
  void SetUp() override {
    device_ = testing::openDummyMixer();
    ASSERT_NE(device_, nullptr);
    music_ = device_->loadClip("menu_music", testing::soundFile("menu_music"));
    ASSERT_TRUE(music_.valid());
    device_->addListener();
  }

  std::unique_ptr<MixerAudioDevice> device_;
  ClipId music_;
};

TEST_F(MixerChannels, GlobalPausePausesEveryChannelAndResumesOnlyFreeSources) {
  const SourceId a = device_->createSource();
  const SourceId b = device_->createSource();
  device_->play(a, music_, true, 1.0f);
  device_->playOneShot(a, music_, 1.0f);
  device_->play(b, music_, true, 1.0f);
  device_->setGlobalPause(true);
  // Source a holds two channels, its main clip and its one-shot, and b holds one, which makes 3.
  EXPECT_EQ(Mix_Paused(-1), 3);
  const SourceId late = device_->createSource();
  device_->play(late, music_, true, 1.0f);
  EXPECT_EQ(Mix_Paused(-1), 4) << "a clip started during the pause must start paused";
  device_->setSourcePaused(b, true);
  device_->setGlobalPause(false);
  EXPECT_EQ(Mix_Paused(-1), 1) << "only the source paused on its own stays paused";
  // Mix_Playing counts paused channels as well, so all four still show while b is paused.
  EXPECT_EQ(Mix_Playing(-1), 4);
}

// Volumes of the channels that are playing, in channel order.
std::vector<int> playingVolumes(int channels) {
  std::vector<int> volumes;
  for (int c = 0; c < channels; ++c) {
    // A volume of -1 makes Mix_Volume return the current value without changing it.
    if (Mix_Playing(c)) volumes.push_back(Mix_Volume(c, -1));
  }
  return volumes;
}

TEST_F(MixerChannels, MutingZeroesEveryChannelAndUnmutingRestoresTheVolume) {
  const SourceId source = device_->createSource();
  device_->play(source, music_, true, 1.0f);
  device_->playOneShot(source, music_, 0.5f);
  const int full = MIX_MAX_VOLUME;
  // The first entry is the main clip at 1.0, the second the one-shot at 0.5.
  EXPECT_EQ(playingVolumes(device_->mixerChannels()), (std::vector<int>{full, full / 2}));
  device_->removeListener();
  EXPECT_EQ(playingVolumes(device_->mixerChannels()), (std::vector<int>{0, 0}));
  // Muting must not overwrite the remembered volumes, or zeroes would come back here.
  device_->addListener();
  device_->setVolume(source, 0.5f);
  // The source's volume scales its one-shots too: the main clip drops to 0.5, the one-shot to 0.5
  // x 0.5 = 0.25 of full.
  EXPECT_EQ(playingVolumes(device_->mixerChannels()), (std::vector<int>{full / 2, full / 4}));
}

TEST_F(MixerChannels, OneShotsBeyondThePoolGrowItInsteadOfDropping) {
  const SourceId crowd = device_->createSource();
  // 40 one-shots outrun the 32 channels; a pool of 64 holds them all.
  for (int i = 0; i < 40; ++i) device_->playOneShot(crowd, music_, 0.1f);
  EXPECT_EQ(device_->mixerChannels(), 64);
  EXPECT_EQ(Mix_Playing(-1), 40);
  device_->stop(crowd);
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(MixerChannels, AFullPoolAtItsLimitDropsWithAWarning) {
  // The fixture's device has to close first, since a second one is refused while it is open. Its
  // clip id goes with it, which is why the music is loaded again below.
  device_.reset();
  MixerOptions small;
  small.channels = 2;
  // Equal to the starting size, so the pool has no room to grow and the third one-shot finds no
  // channel.
  small.maxChannels = 2;
  device_ = testing::openDummyMixer(small);
  ASSERT_NE(device_, nullptr);
  music_ = device_->loadClip("menu_music", testing::soundFile("menu_music"));
  const SourceId source = device_->createSource();
  log::CaptureSink sink;
  for (int i = 0; i < 3; ++i) device_->playOneShot(source, music_, 1.0f);
  EXPECT_EQ(Mix_Playing(-1), 2);
  EXPECT_TRUE(sink.contains("a clip is dropped"));
}

TEST_F(MixerChannels, AReusedChannelDoesNotPassForTheOldMainClip) {
  const ClipId click = device_->loadClip("click", testing::soundFile("click"));
  const SourceId source = device_->createSource();
  device_->play(source, click, false, 1.0f);
  // The 30 ms click ends on the mixer's own time; wait until its channel is free.
  for (int i = 0; i < 200 && device_->isPlaying(source); ++i) SDL_Delay(5);
  // The wait above ends after 200 rounds of 5 ms, about a second, so a click that never finished
  // would fail here instead of hanging the test.
  ASSERT_FALSE(device_->isPlaying(source));
  // This one-shot may land on the channel the click has left. A device that remembered only the
  // channel number would now report a main clip that is long over.
  device_->playOneShot(source, music_, 1.0f);
  EXPECT_TRUE(device_->isPlaying(source));
  EXPECT_FALSE(device_->playingClip(source).valid());
}

}  // namespace
}  // namespace qv::audio

namespace qv::audio {
namespace {

// The game opens the sound output after its first frame; what the first frame played waits.
class MixerOpenedLater : public ::testing::Test {
 protected:
  void SetUp() override {
    // The dummy helper is not used here, so the driver is chosen by hand, before openOutput()
    // needs it.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    device_ = MixerAudioDevice::openLater();
    ASSERT_NE(device_, nullptr);
    music_ = device_->loadClip("menu_music", testing::soundFile("menu_music"));
    click_ = device_->loadClip("click", testing::soundFile("click"));
    ASSERT_TRUE(music_.valid() && click_.valid());
    device_->addListener();
  }

  std::unique_ptr<MixerAudioDevice> device_;
  ClipId music_;
  ClipId click_;
};

TEST_F(MixerOpenedLater, KnowsItsClipsAndStartsWhatWaitedWhenTheOutputOpens) {
  EXPECT_FALSE(device_->outputOpen());
  // Lengths must be known before any output exists, so loading a clip cannot depend on an open
  // mixer.
  EXPECT_GT(device_->clipSeconds(music_), 10.0);
  EXPECT_GT(device_->clipSeconds(click_), 0.0);
  const SourceId music = device_->createSource();
  const SourceId click = device_->createSource();
  const SourceId stopped = device_->createSource();
  device_->play(music, music_, true, 0.5f);
  device_->playOneShot(click, click_, 1.0f);
  device_->play(stopped, music_, true, 1.0f);
  // Stopped while still waiting, so this clip must not start when the output opens.
  device_->stop(stopped);
  EXPECT_TRUE(device_->isPlaying(music));
  EXPECT_EQ(device_->playingClip(music), music_);
  EXPECT_TRUE(device_->isPlaying(click));
  EXPECT_FALSE(device_->isPlaying(stopped));
  // Mix_QuerySpec returns how many times the audio was opened; 0 shows that the answers above came
  // from the device's own records.
  EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0) << "nothing opened SDL_mixer yet";

  ASSERT_TRUE(device_->openOutput());
  EXPECT_TRUE(device_->outputOpen());
  EXPECT_EQ(device_->driverName(), "dummy");
  // Two of the three sources, the music and the click, were still waiting.
  EXPECT_EQ(Mix_Playing(-1), 2);
  EXPECT_EQ(device_->playingClip(music), music_);
  EXPECT_FALSE(device_->isPlaying(stopped));
  EXPECT_EQ(device_->volume(music), 0.5f);
  EXPECT_TRUE(device_->openOutput()) << "a second call changes nothing";
  // Clips started a second time would take further channels and push this past 2.
  EXPECT_EQ(Mix_Playing(-1), 2);
}

TEST_F(MixerOpenedLater, APauseBeforeTheOutputOpensHoldsWhatWaited) {
  const SourceId music = device_->createSource();
  device_->play(music, music_, true, 1.0f);
  device_->setGlobalPause(true);
  ASSERT_TRUE(device_->openOutput());
  // The clip takes its channel already paused, so the pause set earlier is not lost when the
  // output opens.
  EXPECT_EQ(Mix_Paused(-1), 1);
  device_->setGlobalPause(false);
  EXPECT_EQ(Mix_Paused(-1), 0);
  EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST_F(MixerOpenedLater, AnOutputThatCannotOpenLeavesTheDeviceSilentNotBroken) {
  // Occupies the one mixer that may be open, which makes openOutput() below fail.
  auto other = testing::openDummyMixer();
  ASSERT_NE(other, nullptr);
  log::CaptureSink sink;
  const SourceId music = device_->createSource();
  device_->play(music, music_, true, 1.0f);
  EXPECT_FALSE(device_->openOutput());
  EXPECT_TRUE(sink.contains("already open"));
  EXPECT_FALSE(device_->outputOpen());
  // No channel stands behind the source, so stop() has to work on the waiting clip alone.
  device_->stop(music);
  EXPECT_FALSE(device_->isPlaying(music));
}

}  // namespace
}  // namespace qv::audio

namespace qv::audio {
namespace {

// SDL's disk driver writes what the mixer mixed to a file: the clip's own samples must be in it.
TEST(MixerOutput, AMonoClipIsHeardAsMadeOnBothChannels) {
  const std::filesystem::path out = testing::uniqueTempPath("qv_mixer_disk") += ".raw";
  // SDL reads both variables when the driver opens, so they are set before the device is made.
  setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
  // Takes away the driver's wait between buffers, so the test does not have to run at playing
  // speed.
  setenv("SDL_DISKAUDIODELAY", "0", 1);
  MixerOptions options;
  options.driver = "disk";
  // The dummy driver would write no file; without the fallback a missing disk driver shows at once
  // as a null device.
  options.fallbackToDummy = false;
  const WavResult made = readWavFile(testing::soundFile("click"), true);
  ASSERT_TRUE(made.wav);
  ASSERT_EQ(made.wav->format.channels, 1);
  {
    // The device closes at the end of this block, and with it the output file, before the file is
    // read.
    auto device = MixerAudioDevice::open(options);
    ASSERT_NE(device, nullptr);
    device->addListener();
    const ClipId click = device->loadClip("click", testing::soundFile("click"));
    const SourceId source = device->createSource();
    device->playOneShot(source, click, 1.0f);
    while (device->isPlaying(source)) SDL_Delay(5);
  }
  std::ifstream in(out, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  in.close();
  std::filesystem::remove(out);
  std::vector<std::int16_t> samples(bytes.size() / 2);  // native 16-bit, as the mixer was opened
  // Copied into a vector of 16-bit values, so no char buffer is read through a pointer of another
  // type.
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  const auto first =
      std::find_if(samples.begin(), samples.end(), [](std::int16_t s) { return s != 0; });
  ASSERT_NE(first, samples.end()) << "the clip was not heard";
  // Clears the lowest bit to land on the left sample of a stereo frame: index 4411 becomes 4410.
  // Starting on a right sample would swap the two channels in the checks below.
  const auto at = static_cast<std::size_t>(first - samples.begin()) & ~std::size_t{1};
  const std::vector<float>& clip = made.wav->samples;
  // Zeroes at the start of the clip cannot be told from the silence before it, so both sides are
  // lined up at their first non-zero sample.
  const auto firstMade = static_cast<std::size_t>(
      std::find_if(clip.begin(), clip.end(), [](float s) { return s != 0.0f; }) - clip.begin());
  // Each mono sample becomes two output values, so this makes sure the loop stays inside the
  // recording.
  ASSERT_GE(samples.size(), at + 2 * (clip.size() - firstMade));
  for (std::size_t i = firstMade; i < clip.size(); ++i) {
    // Scales a float to the 16-bit range: 0.5 becomes 16384. The tolerance of 1 allows for
    // rounding on the way through the mixer.
    const auto want = static_cast<int>(std::lround(clip[i] * 32768.0f));
    const std::size_t frame = at + 2 * (i - firstMade);
    ASSERT_NEAR(samples[frame], want, 1) << "left, frame " << i;
    // Both channels come from the same mono sample, so here an exact match is required.
    ASSERT_EQ(samples[frame + 1], samples[frame]) << "right, frame " << i;
  }
}

}  // namespace
}  // namespace qv::audio
