// The replay file's encoding: what goes in comes out, quantised the way the live car was fed,
// and damage of any kind is reported as damage, never read as a run.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/replay/input_taps.h"
#include "platform/replay/replay_format.h"

namespace qv::replay {
namespace {

using vehicle::DriveInput;

// Compares exactly, without a tolerance, since replayed inputs must match the recorded ones to the
// bit. NaN equals nothing, so a NaN left in either side also makes this false.
bool same(const DriveInput& a, const DriveInput& b) {
  return a.gas == b.gas && a.brake == b.brake && a.steer == b.steer && a.handbrake == b.handbrake &&
         a.boost == b.boost;
}

// A minute of driving with eased pedals and steering, the way the pad delivers them.
Recording minuteOfDriving() {
  Recording r;
  r.info.scene = "Mission2";
  r.info.mission = 2;
  r.info.level = 17;
  r.info.vehicle = 3;
  r.info.handling = handlingFingerprint(vehicle::VehicleSpec{});
  r.info.completed = true;
  r.info.stars = 2;
  r.info.seconds = 60.0f;
  r.info.endPosition = {12.5f, 0.01f, -40.25f};
  TickRecorder recorder;
  // 3000 ticks make the 60 s at 0.02 s each. Gas and brake alternate in blocks of 200 ticks, with
  // gas rising over the first 12: tick 6 has gas 0.5, tick 212 has no gas and brake 0.6. Steering
  // follows a sine, so it keeps changing while the pedals hold still.
  for (int t = 0; t < 3000; ++t) {
    DriveInput in;
    in.gas = (t / 200) % 2 == 0 ? std::min(1.0f, static_cast<float>(t % 200) / 12.0f) : 0.0f;
    in.brake = (t / 200) % 2 == 1 ? 0.6f : 0.0f;
    in.steer = std::sin(static_cast<float>(t) * 0.01f);
    in.handbrake = t > 2900 ? 1.0f : 0.0f;
    in.boost = t > 1000 && t < 1100 ? 2.0f : 1.0f;
    recorder.take(in);
  }
  // The ticks come from the recorder rather than from the raw inputs, so they are already
  // quantised and the round trip can be compared exactly.
  r.ticks = recorder.release();
  return r;
}

TEST(ReplayFormat, QuantisedInputsAreStableAndInRange) {
  // The last two rows hold values out of range and values that are not finite.
  const DriveInput cases[] = {
      {0.0f, 0.0f, 0.0f, 0.0f, 1.0f},       {1.0f, 1.0f, 1.0f, 1.0f, 2.5f},
      {0.337f, 0.5f, -0.731f, 0.2f, 1.7f},  {2.0f, -1.0f, -3.0f, 9.0f, 0.0f},
      {NAN, INFINITY, NAN, -INFINITY, NAN},
  };
  for (const DriveInput& in : cases) {
    const DriveInput q = quantised(in);
    // Quantising twice must change nothing, or a recording that is replayed and recorded again
    // would drift.
    EXPECT_TRUE(same(q, quantised(q))) << in.gas << " " << in.steer;
    // The tolerance is half a step of 1/127. A NaN input passes only if clampInput turns it into a
    // number, since no comparison with NaN holds.
    EXPECT_NEAR(q.steer, vehicle::clampInput(in).steer, 1.0f / 254.0f);
    EXPECT_NEAR(q.boost, vehicle::clampInput(in).boost, 1.5f / 255.0f);
  }
  // Spreading -1 to 1 evenly over 0 to 255 would put zero at 127.5, between two levels, and a car
  // with no steering would pull to one side.
  EXPECT_EQ(quantised({0, 0, 0, 0, 1}).steer, 0.0f) << "straight ahead stays exactly straight";
}

TEST(ReplayFormat, RoundTripGivesBackEveryTickAndFigure) {
  const Recording r = minuteOfDriving();
  const std::string bytes = encode(r);
  const Decoded d = decode(bytes);
  ASSERT_EQ(d.status, DecodeStatus::ok) << d.message;
  ASSERT_EQ(d.recording->ticks.size(), r.ticks.size());
  for (std::size_t i = 0; i < r.ticks.size(); ++i) {
    ASSERT_TRUE(same(d.recording->ticks[i], r.ticks[i])) << "tick " << i;
  }
  const RunInfo& info = d.recording->info;
  EXPECT_EQ(info.scene, "Mission2");
  EXPECT_EQ(info.mission, 2);
  EXPECT_EQ(info.level, 17);
  EXPECT_EQ(info.vehicle, 3);
  EXPECT_EQ(info.handling, r.info.handling);
  EXPECT_TRUE(info.completed);
  EXPECT_EQ(info.stars, 2);
  EXPECT_EQ(info.seconds, 60.0f);
  EXPECT_EQ(info.endPosition, r.info.endPosition);
  // 8000 bytes for 3000 ticks is under 2.7 bytes a tick, less than one byte for each of the five
  // inputs.
  EXPECT_LT(bytes.size(), 8000u) << "a minute of driving fits in a few KB";
}

TEST(ReplayFormat, EmptyRunRoundTrips) {
  const Decoded d = decode(encode(Recording{}));
  ASSERT_EQ(d.status, DecodeStatus::ok) << d.message;
  EXPECT_TRUE(d.recording->ticks.empty());
  // -1 stands for a run without stars and must not come back as 0 stars.
  EXPECT_EQ(d.recording->info.stars, -1);
}

TEST(ReplayFormat, OtherVersionIsRefusedByName) {
  std::string bytes = encode(minuteOfDriving());
  // A newer version is reported as such and not as damage, so a caller can tell the two apart.
  bytes[4] = static_cast<char>(kFormatVersion + 1);
  const Decoded d = decode(bytes);
  EXPECT_EQ(d.status, DecodeStatus::otherVersion);
  EXPECT_FALSE(d.recording.has_value());
  EXPECT_NE(d.message.find("format"), std::string::npos) << d.message;
}

TEST(ReplayFormat, DamageOfEveryKindIsReported) {
  const std::string good = encode(minuteOfDriving());
  std::string flipped = good;
  flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x10);
  // The rows cover no bytes, an end before the version byte, a foreign start, cuts, one flipped
  // bit at unchanged length, and a byte too many. The last means that the data must end exactly
  // where the run does.
  const std::string cases[] = {
      "",
      "QVRP",
      "PNG not a replay",
      good.substr(0, good.size() / 2),
      good.substr(0, good.size() - 1),
      flipped,
      good + "x",
  };
  for (const std::string& bytes : cases) {
    const Decoded d = decode(bytes);
    EXPECT_EQ(d.status, DecodeStatus::damaged) << bytes.size() << " bytes";
    EXPECT_FALSE(d.recording.has_value());
    EXPECT_FALSE(d.message.empty());
  }
}

TEST(ReplayFormat, HandlingFingerprintFollowsTheDrive) {
  const vehicle::VehicleSpec standard;
  vehicle::VehicleSpec heavier;
  heavier.mass += 1.0f;
  vehicle::VehicleSpec rearDrive;
  rearDrive.drive = vehicle::DriveWheels::rear;
  // Two separate default specs agree, so the value depends on the contents and not on the object.
  // One kilogram or another drive layout is enough to change it.
  EXPECT_EQ(handlingFingerprint(standard), handlingFingerprint(vehicle::VehicleSpec{}));
  EXPECT_NE(handlingFingerprint(standard), handlingFingerprint(heavier));
  EXPECT_NE(handlingFingerprint(standard), handlingFingerprint(rearDrive));
}

TEST(TickFeed, GivesEachTickOnceThenReleasesThePedals) {
  TickFeed feed({{1.0f, 0.0f, 0.5f, 0.0f, 1.0f}, {0.0f, 1.0f, -0.5f, 0.0f, 1.0f}});
  // The inputs start at values that neither tick holds, so a field the feed failed to overwrite
  // would show.
  DriveInput in{0.3f, 0.3f, 0.3f, 0.3f, 2.0f};
  feed.give(in);
  EXPECT_EQ(in.gas, 1.0f);
  feed.give(in);
  EXPECT_EQ(in.brake, 1.0f);
  EXPECT_FALSE(feed.finished()) << "the last tick is given but its result not yet seen";
  // The third call has no tick left: it resets the live input to defaults instead of passing 0.7
  // on, and only then does the feed count as finished. The count of given ticks stays at 2.
  in.gas = 0.7f;
  feed.give(in);
  EXPECT_TRUE(feed.finished());
  EXPECT_TRUE(same(in, DriveInput{}));
  EXPECT_EQ(feed.given(), 2u);
}

}  // namespace
}  // namespace qv::replay
