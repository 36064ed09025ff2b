// The rules of audio_device.h, checked on both backends: a scene tested on the recording device
// must behave the same on the mixer.

#include "audio_test_support.h"
#include "platform/audio/ogg_reader.h"
#include "platform/audio/recording_audio_device.h"
#include "platform/log/log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>

namespace qv::audio {
namespace {

// A backend's name with the function that opens it; PrintTo puts the name into gtest's messages.
struct Backend {
  const char* name;
  std::function<std::unique_ptr<AudioDevice>()> open;
  friend void PrintTo(const Backend& backend, std::ostream* out) { *out << backend.name; }
};

// Each test gets a new device with two long clips, one listener and one source. The listener is
// needed for anything to be audible, and tests that count listeners start from one because of it.
class DeviceContract : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    device_ = GetParam().open();
    // A fatal failure in SetUp keeps gtest from running the test body, so the tests use the device
    // and clips without checking them again.
    ASSERT_NE(device_, nullptr);
    music_ = device_->loadClip("menu_music", testing::soundFile("menu_music"));
    // Long enough that it cannot end while a test looks at it.
    longShot_ = device_->loadClip("gameplay_music", testing::soundFile("gameplay_music"));
    ASSERT_TRUE(music_.valid());
    ASSERT_TRUE(longShot_.valid());
    device_->addListener();
    source_ = device_->createSource();
  }

  std::unique_ptr<AudioDevice> device_;
  ClipId music_;
  ClipId longShot_;
  SourceId source_;
};

TEST_P(DeviceContract, PlayReplacesTheMainClip) {
  device_->play(source_, music_, true, 0.8f);
  device_->play(source_, longShot_, false, 0.5f);
  // A second play() on a busy source takes over both clip and volume; nothing of the looping 0.8
  // remains.
  EXPECT_EQ(device_->playingClip(source_), longShot_);
  EXPECT_TRUE(device_->isPlaying(source_));
  EXPECT_FLOAT_EQ(device_->volume(source_), 0.5f);
}

TEST_P(DeviceContract, OneShotPlaysOverTheMusicWithoutStoppingIt) {
  device_->play(source_, music_, true, 1.0f);
  device_->playOneShot(source_, longShot_, 0.7f);
  device_->playOneShot(source_, longShot_, 0.7f);
  // playingClip() speaks only of the main clip, so two one-shots on top must not change its
  // answer.
  EXPECT_EQ(device_->playingClip(source_), music_);
  EXPECT_TRUE(device_->isAudible(source_));
}

TEST_P(DeviceContract, OneShotAloneLeavesNoMainClip) {
  device_->playOneShot(source_, longShot_, 1.0f);
  // isPlaying() counts one-shots, playingClip() does not, so a source can be playing and still
  // have no main clip.
  EXPECT_TRUE(device_->isPlaying(source_));
  EXPECT_FALSE(device_->playingClip(source_).valid());
}

TEST_P(DeviceContract, StopSilencesMainClipAndOneShots) {
  const SourceId other = device_->createSource();
  device_->play(other, music_, true, 1.0f);
  device_->play(source_, music_, true, 1.0f);
  device_->playOneShot(source_, longShot_, 1.0f);
  device_->stop(source_);
  EXPECT_FALSE(device_->isPlaying(source_));
  EXPECT_FALSE(device_->playingClip(source_).valid());
  EXPECT_TRUE(device_->isPlaying(other)) << "stopping one source touched another";
}

TEST_P(DeviceContract, InvalidClipDoesNothing) {
  // ClipId{} is the invalid default, while 9999 looks like a real id that this device never handed
  // out; both must be refused.
  for (const ClipId bad : {ClipId{}, ClipId{9999}}) {
    device_->play(source_, bad, true, 1.0f);
    device_->playOneShot(source_, bad, 1.0f);
    EXPECT_FALSE(device_->isPlaying(source_));
  }
  device_->play(source_, music_, true, 1.0f);
  // The clip has to be checked before the running one is stopped, or a bad id would silence the
  // music.
  device_->play(source_, ClipId{9999}, true, 1.0f);
  EXPECT_EQ(device_->playingClip(source_), music_) << "an invalid clip replaced the music";
}

TEST_P(DeviceContract, UnknownSourcesAreLoggedAndIgnored) {
  log::CaptureSink sink;
  const SourceId gone = device_->createSource();
  device_->destroySource(gone);
  device_->play(gone, music_, true, 1.0f);
  device_->setPitch(SourceId{}, 1.5f);
  EXPECT_FALSE(device_->isPlaying(gone));
  EXPECT_TRUE(sink.contains("unknown source"));
  // With a reused id, whoever still held the old one would control somebody else's source.
  EXPECT_NE(device_->createSource(), gone) << "a destroyed source id was handed out again";
}

TEST_P(DeviceContract, DestroyingAPlayingSourceStopsIt) {
  const SourceId doomed = device_->createSource();
  device_->play(doomed, music_, true, 1.0f);
  device_->destroySource(doomed);
  EXPECT_FALSE(device_->isPlaying(doomed));
  // The new source must not inherit anything from the one just destroyed.
  const SourceId fresh = device_->createSource();
  EXPECT_FALSE(device_->isPlaying(fresh));
}

TEST_P(DeviceContract, PitchAndVolumeAreClampedToTheirRanges) {
  struct Case {
    float asked;
    float pitch;
    float volume;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // One input serves both settings: pitch is kept within 0.5 to 2.0 and volume within 0 to 1, so
  // 1.3 passes as a pitch but becomes volume 1.0. NaN has answers of its own, normal pitch and
  // silence, because comparisons with NaN are false and a plain clamp would let it through.
  const Case cases[] = {
      {0.1f, 0.5f, 0.1f},  {3.0f, 2.0f, 1.0f}, {1.3f, 1.3f, 1.0f},
      {-2.0f, 0.5f, 0.0f}, {nan, 1.0f, 0.0f},
  };
  device_->play(source_, music_, true, 1.0f);
  for (const Case& c : cases) {
    device_->setPitch(source_, c.asked);
    device_->setVolume(source_, c.asked);
    EXPECT_FLOAT_EQ(device_->pitch(source_), c.pitch) << "asked " << c.asked;
    EXPECT_FLOAT_EQ(device_->volume(source_), c.volume) << "asked " << c.asked;
  }
  // The last row left the volume at 0, yet the clip runs on: none of these values may stop it.
  EXPECT_EQ(device_->playingClip(source_), music_);
}

TEST_P(DeviceContract, GlobalPauseSilencesEverySourceAndStartsNewOnesPaused) {
  const SourceId other = device_->createSource();
  device_->play(source_, music_, true, 1.0f);
  device_->playOneShot(other, longShot_, 1.0f);
  device_->setGlobalPause(true);
  const SourceId late = device_->createSource();
  device_->play(late, music_, true, 1.0f);
  for (const SourceId s : {source_, other, late}) {
    // Paused still counts as playing, so code that waits for isPlaying() to turn false does not
    // take a pause for the end of the clip. The source started during the pause has to behave like
    // the other two.
    EXPECT_TRUE(device_->isPlaying(s));
    EXPECT_FALSE(device_->isAudible(s));
  }
  device_->setGlobalPause(false);
  for (const SourceId s : {source_, other, late}) EXPECT_TRUE(device_->isAudible(s));
}

TEST_P(DeviceContract, SourcePausedOnItsOwnStaysPausedAfterTheGlobalPause) {
  device_->play(source_, music_, true, 1.0f);
  device_->setSourcePaused(source_, true);
  // The source's own pause and the global one are separate states; lifting the global one must not
  // clear the other.
  device_->setGlobalPause(true);
  device_->setGlobalPause(false);
  EXPECT_FALSE(device_->isAudible(source_));
  device_->setSourcePaused(source_, false);
  EXPECT_TRUE(device_->isAudible(source_));
}

TEST_P(DeviceContract, HeardOnlyWhileAListenerIsEnabled) {
  device_->play(source_, music_, true, 1.0f);
  // SetUp added the first listener, so the count goes 1, 2, 1, 0 here. Listeners are counted and
  // not just flagged, and sound stops only when the last is gone.
  device_->addListener();  // a second listener component
  device_->removeListener();
  EXPECT_TRUE(device_->isAudible(source_)) << "one of two listeners left, still heard";
  device_->removeListener();
  EXPECT_FALSE(device_->isAudible(source_));
  EXPECT_TRUE(device_->isPlaying(source_)) << "muting must keep the clip running";
  // From a count of 0, enabling must make the source heard again, and disabling must bring the
  // count back to 0.
  device_->setListenerEnabled(true);
  EXPECT_TRUE(device_->isAudible(source_));
  device_->setListenerEnabled(false);
  EXPECT_EQ(device_->listenerCount(), 0);
}

TEST_P(DeviceContract, RemovingAListenerThatWasNeverAddedIsLogged) {
  log::CaptureSink sink;
  // The first call takes SetUp's listener away and is in order. The second finds none: it has to
  // log and leave the count at 0, since from -1 the next addListener() would reach only 0 and
  // leave everything mute.
  device_->removeListener();
  device_->removeListener();
  EXPECT_TRUE(sink.contains("removeListener"));
  EXPECT_EQ(device_->listenerCount(), 0);
}

TEST_P(DeviceContract, ZeroVolumeIsNotAudible) {
  device_->play(source_, music_, true, 0.0f);
  // A silent source still runs: audibility depends on the volume, playing does not.
  EXPECT_TRUE(device_->isPlaying(source_));
  EXPECT_FALSE(device_->isAudible(source_));
}

TEST_P(DeviceContract, ClipsLoadByNameAndReportTheirLength) {
  EXPECT_EQ(device_->findClip("menu_music"), music_);
  EXPECT_EQ(device_->clipName(music_), "menu_music");
  EXPECT_NEAR(device_->clipSeconds(music_), 40.0, 0.01);
  // Asks for the same name with a different file. The name decides, so ids already handed out keep
  // meaning the same sound.
  EXPECT_EQ(device_->loadClip("menu_music", testing::soundFile("click")), music_)
      << "a second load of a name must keep the first clip";
  EXPECT_FALSE(device_->findClip("no_such_clip").valid());
}

TEST_P(DeviceContract, MissingOrBrokenFilesGiveAnInvalidIdAndAClearError) {
  const auto bogus = testing::uniqueTempPath("qv_audio_not_a_wav");
  { std::ofstream(bogus) << "this is not audio"; }
  // This file begins with the four letters that open a real Ogg page, so a check of those alone
  // would accept it.
  auto bogusOgg = testing::uniqueTempPath("qv_audio_not_an_ogg");
  bogusOgg += ".ogg";
  { std::ofstream(bogusOgg) << "OggS but nothing after"; }
  struct Case {
    const char* name;
    std::filesystem::path path;
  };
  // Four ways to fail: no file, wrong content, a right beginning with nothing usable after it, and
  // a folder in place of a file.
  const Case cases[] = {{"ghost", testing::soundsDir() / "ghost.wav"},
                        {"text", bogus},
                        {"text named .ogg", bogusOgg},
                        {"folder", testing::soundsDir()}};
  for (const Case& c : cases) {
    log::CaptureSink sink;
    EXPECT_FALSE(device_->loadClip(c.name, c.path).valid()) << c.name;
    EXPECT_TRUE(sink.contains(std::string("cannot load clip '") + c.name)) << c.name;
    // A failed load must not leave its name behind, or findClip() would hand out an id with no
    // sound to it.
    EXPECT_FALSE(device_->findClip(c.name).valid()) << c.name;
  }
  std::filesystem::remove(bogus);
  std::filesystem::remove(bogusOgg);
}

TEST_P(DeviceContract, LoadsEveryWavOfAFolderByStem) {
  // Counted with isClipFile(), so the folder can gain clips without a change here. The two music
  // clips that SetUp already loaded by name are still part of the number returned.
  std::size_t wavs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(testing::soundsDir())) {
    wavs += isClipFile(entry.path()) ? 1 : 0;
  }
  EXPECT_EQ(device_->loadClipsFromDir(testing::soundsDir()), wavs);
  for (const char* name : {"click", "engine_loop", "voice3", "whistle2"}) {
    EXPECT_TRUE(device_->findClip(name).valid()) << name;
  }
  log::CaptureSink sink;
  EXPECT_EQ(device_->loadClipsFromDir(testing::soundsDir() / "missing"), 0u);
  EXPECT_TRUE(sink.contains("cannot list clip folder"));
}

// The table holds functions and not devices, because a second mixer is refused while one is open;
// each test opens its own and drops it at the end.
const Backend kBackends[] = {
    {"recording", [] { return std::make_unique<RecordingAudioDevice>(); }},
    {"mixer", []() -> std::unique_ptr<AudioDevice> { return testing::openDummyMixer(); }},
};

INSTANTIATE_TEST_SUITE_P(Backends, DeviceContract, ::testing::ValuesIn(kBackends),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace qv::audio
