// What only the recording backend does: the event log and the clock that ends clips.

#include "platform/audio/recording_audio_device.h"
#include "platform/log/log.h"

#include <gtest/gtest.h>

#include <limits>
#include <string_view>

namespace qv::audio {
namespace {

// Each test gets a fresh device whose clock moves only through advanceTime, so clip ends fall at
// exact times and nothing waits in real time. The half-second beep is the clip that runs out.
class RecordingDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    beep_ = device_.registerClip("beep", 0.5);
    music_ = device_.registerClip("music", 10.0);
    // Starts are logged as heard only while a listener is enabled, so the tests that expect heard
    // to be true depend on this.
    device_.addListener();
    car_ = device_.createSource();
  }

  RecordingAudioDevice device_;
  ClipId beep_;
  ClipId music_;
  SourceId car_;
};

TEST_F(RecordingDevice, RecordsEachCallWithTheClipAndWhetherItWasHeard) {
  device_.play(car_, music_, true, 0.8f);
  device_.advanceTime(1.0);
  device_.playOneShot(car_, beep_, 0.5f);
  device_.stop(car_);
  const auto& events = device_.events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].kind, EventKind::play);
  EXPECT_EQ(events[0].clip, "music");
  EXPECT_TRUE(events[0].loop);
  EXPECT_TRUE(events[0].heard);
  EXPECT_EQ(events[1].kind, EventKind::oneShot);
  EXPECT_DOUBLE_EQ(events[1].time, 1.0);
  // 0.8 from the play call times 0.5 from the one-shot gives 0.4.
  EXPECT_FLOAT_EQ(events[1].volume, 0.4f) << "a one-shot's volume includes its source's";
  EXPECT_EQ(events[2].kind, EventKind::stop);
  // The stop names the source's main clip, not the one-shot that was started after it.
  EXPECT_EQ(events[2].clip, "music");
  EXPECT_TRUE(events[2].heard);
  for (std::size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i].sequence, i);
  EXPECT_EQ(events[0].source, car_);
}

TEST_F(RecordingDevice, HeardIsFalseWhenAnythingSilencesTheStart) {
  struct Case {
    const char* why;
    bool globalPause;
    bool listener;
    bool sourcePaused;
    float volume;
  };
  // Each row after the first changes one condition, so a failure points at the rule that broke.
  const Case cases[] = {
      {"all clear", false, true, false, 1.0f},    {"global pause", true, true, false, 1.0f},
      {"no listener", false, false, false, 1.0f}, {"source paused", false, true, true, 1.0f},
      {"zero volume", false, true, false, 0.0f},
  };
  for (const Case& c : cases) {
    RecordingAudioDevice device;
    const ClipId clip = device.registerClip("clip", 1.0);
    const SourceId source = device.createSource();
    device.setListenerEnabled(c.listener);
    device.setGlobalPause(c.globalPause);
    device.setSourcePaused(source, c.sourcePaused);
    device.play(source, clip, false, c.volume);
    // The one-shot has full volume of its own, yet in the zero volume row it must be unheard too,
    // because the source's volume multiplies it.
    device.playOneShot(source, clip, 1.0f);
    // The expectation hangs on the label of the first row, so renaming that row means changing
    // this string as well.
    const bool expected = std::string_view(c.why) == "all clear";
    // A silenced start is still logged; only its heard flag differs.
    ASSERT_EQ(device.events().size(), 2u) << c.why;
    EXPECT_EQ(device.events()[0].heard, expected) << c.why;
    EXPECT_EQ(device.events()[1].heard, expected) << c.why;
  }
}

TEST_F(RecordingDevice, ClipsThatDoNotLoopEndAfterTheirLength) {
  device_.play(car_, beep_, false, 1.0f);
  device_.advanceTime(0.4);
  EXPECT_EQ(device_.currentClip(car_), "beep");
  // This brings the clock to 0.5, exactly the beep's length, so reaching the length is enough to
  // end a clip.
  device_.advanceTime(0.1);
  EXPECT_FALSE(device_.isPlaying(car_));
  EXPECT_EQ(device_.currentClip(car_), "");

  device_.play(car_, beep_, true, 1.0f);
  device_.advanceTime(60.0);
  EXPECT_EQ(device_.currentClip(car_), "beep") << "a loop never ends on its own";
}

TEST_F(RecordingDevice, OneShotsOverlapAndEndOneByOne) {
  device_.play(car_, music_, true, 1.0f);
  device_.playOneShot(car_, beep_, 1.0f);
  // The first beep runs from 0 to 0.5 and the second from 0.3 to 0.8, so at 0.6 one is left and at
  // 0.9 none, while the looping music goes on underneath.
  device_.advanceTime(0.3);
  device_.playOneShot(car_, beep_, 1.0f);
  EXPECT_EQ(device_.oneShotsPlaying(car_), 2u);
  device_.advanceTime(0.3);
  EXPECT_EQ(device_.oneShotsPlaying(car_), 1u);
  device_.advanceTime(0.3);
  EXPECT_EQ(device_.oneShotsPlaying(car_), 0u);
  EXPECT_EQ(device_.currentClip(car_), "music");
}

TEST_F(RecordingDevice, PausedTimeDoesNotCount) {
  const SourceId radio = device_.createSource();
  device_.play(car_, beep_, false, 1.0f);
  device_.play(radio, beep_, false, 1.0f);
  // The radio has both its own pause and the global one. Lifting the global pause must not lift
  // its own.
  device_.setSourcePaused(radio, true);
  device_.setGlobalPause(true);
  device_.advanceTime(5.0);
  device_.setGlobalPause(false);
  EXPECT_TRUE(device_.isPlaying(car_));
  device_.advanceTime(0.6);
  EXPECT_FALSE(device_.isPlaying(car_));
  EXPECT_TRUE(device_.isPlaying(radio)) << "paused on its own, it must not have advanced";
  // The device clock includes the 5 paused seconds; it is the clips that stand still during a
  // pause.
  EXPECT_DOUBLE_EQ(device_.now(), 5.6);
}

TEST_F(RecordingDevice, MutedTimeStillCounts) {
  device_.play(car_, beep_, false, 1.0f);
  // Unlike a pause, losing the listener only affects what is heard, so the beep still runs out at
  // 0.5.
  device_.setListenerEnabled(false);
  device_.advanceTime(0.6);
  EXPECT_FALSE(device_.isPlaying(car_));
}

TEST_F(RecordingDevice, BadClockStepsAndLengthsAreRefused) {
  log::CaptureSink sink;
  device_.advanceTime(-1.0);
  // NaN compares false with everything, so a plain test for a negative step would let it through
  // and turn the clock into NaN for good.
  device_.advanceTime(std::numeric_limits<double>::quiet_NaN());
  EXPECT_DOUBLE_EQ(device_.now(), 0.0);
  EXPECT_TRUE(sink.contains("cannot advance the clock"));
  EXPECT_FALSE(device_.registerClip("negative", -1.0).valid());
  EXPECT_TRUE(sink.contains("negative"));
}

TEST_F(RecordingDevice, AnEmptyClipIsOverAsItStarts) {
  const ClipId empty = device_.registerClip("empty", 0.0);
  // Asked to loop on purpose: a loop of length zero has no time to repeat, so it must end at once
  // like the one-shot.
  device_.play(car_, empty, true, 1.0f);
  device_.playOneShot(car_, empty, 1.0f);
  EXPECT_FALSE(device_.isPlaying(car_));
  EXPECT_EQ(device_.events().size(), 2u);
}

TEST_F(RecordingDevice, SequenceKeepsCountingAfterClearing) {
  device_.play(car_, beep_, false, 1.0f);
  device_.clearEvents();
  device_.stop(car_);
  ASSERT_EQ(device_.events().size(), 1u);
  // The play took number 0 and clearing does not reset the counter, so numbers stay unique over
  // the device's life. Clearing does not touch playback either: the stop still finds the beep.
  EXPECT_EQ(device_.events()[0].sequence, 1u);
  EXPECT_EQ(device_.events()[0].clip, "beep");
}

}  // namespace
}  // namespace qv::audio
