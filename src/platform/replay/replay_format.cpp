/*
 * Turns a recorded run into a byte string that carries its own checksum, and back. encode sends
 * everything through Writer, and decode walks the same fields in the same order through Reader,
 * after it has checked magic, version and checksum. Both loop over kChannelTable, so each input
 * channel is one stream covering all ticks. quantised uses the same toByte and fromByte pair as
 * the streams, which is what lets live input match replayed input. The order of writes is the
 * format: a change on one side needs the same change on the other.
 */
#include "platform/replay/replay_format.h"
#include "platform/compat/bit_cast.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace qv::replay {
namespace {

constexpr std::string_view kMagic = "QVRP";
constexpr int kChannels = 5;
// 7200 seconds at 50 ticks a second (kTickSeconds is 0.02) makes 360000 ticks.
constexpr std::uint64_t kMaxTicks = 2ULL * 3600 * 50;
constexpr std::size_t kMaxSceneName = 64;

// One input channel: how a value in its range becomes a byte and back.
struct Channel {
  float vehicle::DriveInput::*field;
  float low;
  float high;
  int steps;  // the byte runs 0..steps
};

// Row order is the order of the streams in the file. Steer has 254 steps so that straight ahead
// falls exactly on a step: -1 + 2 * 127 / 254 = 0. With 255 steps, zero would lie between two
// bytes. Boost bytes are scaled by kMaxBoost, so changing that constant changes what stored bytes
// mean.
constexpr std::array<Channel, kChannels> kChannelTable{{
    {&vehicle::DriveInput::gas, 0.0f, 1.0f, 255},
    {&vehicle::DriveInput::brake, 0.0f, 1.0f, 255},
    {&vehicle::DriveInput::steer, -1.0f, 1.0f, 254},
    {&vehicle::DriveInput::handbrake, 0.0f, 1.0f, 255},
    {&vehicle::DriveInput::boost, 1.0f, vehicle::kMaxBoost, 255},
}};

// Clamps, then rounds to the nearest step. Steer 0.5 gives t = 0.75 and 0.75 * 254 = 190.5, which
// rounds to 191; fromByte turns 191 into about 0.504.
std::uint8_t toByte(const Channel& c, float v) {
  const float t = std::clamp((v - c.low) / (c.high - c.low), 0.0f, 1.0f);
  return static_cast<std::uint8_t>(std::lround(t * static_cast<float>(c.steps)));
}

float fromByte(const Channel& c, std::uint8_t b) {
  const int step = std::min<int>(b, c.steps);
  return c.low + (c.high - c.low) * static_cast<float>(step) / static_cast<float>(c.steps);
}

std::uint32_t fnv1a(std::string_view bytes) {
  std::uint32_t h = 2166136261u;
  for (const char ch : bytes) {
    // The cast matters where char is signed: a byte of 0x80 or more would otherwise be
    // sign-extended and flip the upper bits of the hash too.
    h ^= static_cast<std::uint8_t>(ch);
    h *= 16777619u;
  }
  return h;
}

class Writer {
 public:
  void raw(std::string_view s) { out_.append(s); }
  // Keeps the low byte only; u16 and varint rely on this and pass wider values unmasked.
  void u8(std::uint32_t v) { out_.push_back(static_cast<char>(v & 0xffu)); }
  void u16(std::uint32_t v) {
    u8(v);
    u8(v >> 8);
  }
  void u32(std::uint32_t v) {
    u16(v);
    u16(v >> 16);
  }
  void f32(float v) { u32(bitCast<std::uint32_t>(v)); }
  // Seven bits a byte, lowest group first, with the top bit set while more follow. 300 becomes
  // 0xAC 0x02, and 0 still takes one byte.
  void varint(std::uint64_t v) {
    while (v >= 0x80u) {
      u8(static_cast<std::uint32_t>(v) | 0x80u);
      v >>= 7;
    }
    u8(static_cast<std::uint32_t>(v));
  }
  [[nodiscard]] const std::string& bytes() const { return out_; }

 private:
  std::string out_;
};

// Reads until the bytes run out; after that every read gives 0 and ok() is false.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : in_(bytes) {}
  std::uint32_t u8() {
    if (pos_ >= in_.size()) {
      ok_ = false;
      return 0;
    }
    return static_cast<std::uint8_t>(in_[pos_++]);
  }
  std::uint32_t u16() {
    // The low part is read in a statement of its own because C++ does not fix the order in which
    // the operands of | are evaluated.
    const std::uint32_t lo = u8();
    return lo | (u8() << 8);
  }
  std::uint32_t u32() {
    const std::uint32_t lo = u16();
    return lo | (u16() << 16);
  }
  float f32() { return bitCast<float>(u32()); }
  // Takes at most ten bytes (shifts 0 to 63); if the tenth still announces another, the read
  // fails. Past the end u8 gives 0, which ends the number, so callers must look at ok() and not at
  // the value.
  std::uint64_t varint() {
    std::uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      const std::uint32_t b = u8();
      v |= static_cast<std::uint64_t>(b & 0x7fu) << shift;
      if ((b & 0x80u) == 0) return v;
    }
    ok_ = false;
    return 0;
  }
  [[nodiscard]] bool ok() const { return ok_; }
  [[nodiscard]] std::size_t position() const { return pos_; }

 private:
  std::string_view in_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

void writeInfo(Writer& w, const RunInfo& info) {
  const std::string_view scene = std::string_view(info.scene).substr(0, kMaxSceneName);
  w.varint(scene.size());
  w.raw(scene);
  // Negative figures are stored as 0; cast to unsigned they would become huge numbers.
  w.varint(static_cast<std::uint32_t>(std::max(info.mission, 0)));
  w.varint(static_cast<std::uint32_t>(std::max(info.level, 0)));
  w.varint(static_cast<std::uint32_t>(std::max(info.vehicle, 0)));
  w.u32(info.handling);
  w.u8(info.completed ? 1 : 0);
  // Shifted by one so that -1 fits an unsigned byte: -1 is stored as 0, 3 as 4, and the top value
  // 127 as 128.
  w.u8(static_cast<std::uint32_t>(std::clamp(info.stars, -1, 127) + 1));
  w.f32(info.seconds);
  for (int i = 0; i < 3; ++i) w.f32(info.endPosition[i]);
}

// Reports no failure itself: after the bytes run out the remaining reads give 0, and decode checks
// ok() once the tick count is read too.
RunInfo readInfo(Reader& r) {
  RunInfo info;
  const std::uint64_t nameLength = std::min<std::uint64_t>(r.varint(), kMaxSceneName);
  for (std::uint64_t i = 0; i < nameLength && r.ok(); ++i) {
    info.scene.push_back(static_cast<char>(r.u8()));
  }
  // The mask keeps the result within int whatever the varint held.
  info.mission = static_cast<int>(r.varint() & 0xffffu);
  info.level = static_cast<int>(r.varint() & 0xffffu);
  info.vehicle = static_cast<int>(r.varint() & 0xffffu);
  info.handling = r.u32();
  info.completed = r.u8() != 0;
  info.stars = static_cast<int>(r.u8()) - 1;
  info.seconds = r.f32();
  for (int i = 0; i < 3; ++i) info.endPosition[i] = r.f32();
  return info;
}

// A channel is stored as the change of its byte from the tick before (wrapping), run-length
// encoded: the pad eases linearly, so a ramp is one run like a held value.
void writeChannel(Writer& w, const Channel& c, const std::vector<vehicle::DriveInput>& ticks) {
  // Bytes 0, 0, 51, 102, 153, 153 give changes 0, 0, 51, 51, 51, 0 and so the runs (0, 2), (51,
  // 3), (0, 1). They are collected first because their number is written ahead of them.
  std::vector<std::pair<std::uint8_t, std::uint64_t>> runs;
  std::uint8_t previous = 0;
  for (const vehicle::DriveInput& in : ticks) {
    const std::uint8_t value = toByte(c, in.*c.field);
    // Wraps modulo 256: going from 10 to 5 is stored as 251, and 10 + 251 wraps back to 5 in
    // readChannel.
    const auto b = static_cast<std::uint8_t>(value - previous);
    previous = value;
    if (!runs.empty() && runs.back().first == b) {
      ++runs.back().second;
    } else {
      runs.emplace_back(b, 1);
    }
  }
  w.varint(runs.size());
  for (const auto& [value, length] : runs) {
    w.u8(value);
    w.varint(length);
  }
}

// False when the channel's runs do not cover exactly the ticks.
bool readChannel(Reader& r, const Channel& c, std::vector<vehicle::DriveInput>& ticks) {
  const std::uint64_t runCount = r.varint();
  std::size_t at = 0;
  std::uint8_t value = 0;
  for (std::uint64_t i = 0; i < runCount && r.ok(); ++i) {
    const auto change = static_cast<std::uint8_t>(r.u8());
    const std::uint64_t length = r.varint();
    // at never passes ticks.size(), so the subtraction cannot wrap. Refusing empty runs also
    // bounds the loop: each run fills at least one tick, however large runCount is.
    if (length == 0 || length > ticks.size() - at) return false;
    for (std::uint64_t k = 0; k < length; ++k) {
      value = static_cast<std::uint8_t>(value + change);
      // Only steer can fail here, at 255; the other channels use the whole byte.
      if (value > c.steps) return false;
      ticks[at++].*c.field = fromByte(c, value);
    }
  }
  return r.ok() && at == ticks.size();
}

Decoded damaged(std::string message) {
  return {DecodeStatus::damaged, std::nullopt, std::move(message)};
}

}  // namespace

vehicle::DriveInput quantised(const vehicle::DriveInput& input) {
  const vehicle::DriveInput clamped = vehicle::clampInput(input);
  vehicle::DriveInput out;
  for (const Channel& c : kChannelTable) out.*c.field = fromByte(c, toByte(c, clamped.*c.field));
  return out;
}

// Hashes the bit patterns of the values in a fixed order. Adding or reordering entries changes the
// result for unchanged cars too, so it would no longer equal the handling stored in earlier
// recordings.
std::uint32_t handlingFingerprint(const vehicle::VehicleSpec& s) {
  Writer w;
  const float values[] = {s.mass,
                          s.wheelbase,
                          s.track,
                          s.wheelHeight,
                          s.wheelRadius,
                          s.suspensionStiffness,
                          s.suspensionCompression,
                          s.suspensionDamping,
                          s.suspensionTravel,
                          s.suspensionMaxForce,
                          s.suspensionRestLength,
                          s.rollInfluence,
                          s.frictionSlip,
                          s.engineForce,
                          s.brakeForce,
                          s.handbrakeForce,
                          s.handbrakeGrip,
                          s.rollingResistance,
                          s.topSpeedForwardKmh,
                          s.topSpeedReverseKmh,
                          s.boost,
                          s.maxSteerDeg,
                          s.steerAtSpeedDeg,
                          s.steerNarrowingKmh,
                          s.steeringSpeedDeg,
                          s.standstillKmh,
                          s.parkedAssistKmh};
  for (const float v : values) w.f32(v);
  for (int i = 0; i < 3; ++i) {
    w.f32(s.chassisSize[i]);
    w.f32(s.centerOfMassOffset[i]);
  }
  for (const glm::vec3& m : s.wheelMounts()) {
    for (int i = 0; i < 3; ++i) w.f32(m[i]);
  }
  w.u8(static_cast<std::uint32_t>(s.drive));
  w.u8(s.parkedAssist ? 1 : 0);
  return fnv1a(w.bytes());
}

std::string encode(const Recording& recording) {
  Writer w;
  w.raw(kMagic);
  w.u16(kFormatVersion);
  writeInfo(w, recording.info);
  w.varint(recording.ticks.size());
  for (const Channel& c : kChannelTable) writeChannel(w, c, recording.ticks);
  // The hash is computed before u32 appends anything, so it covers all bytes but its own four.
  w.u32(fnv1a(w.bytes()));
  return w.bytes();
}

Decoded decode(std::string_view bytes) {
  if (bytes.size() < kMagic.size() + 2 || bytes.substr(0, kMagic.size()) != kMagic) {
    return damaged("not a replay file");
  }
  Reader r(bytes.substr(kMagic.size()));
  // Checked before the checksum, so a file of another version is reported as such even if the rest
  // of its layout differs.
  if (const std::uint32_t version = r.u16(); version != kFormatVersion) {
    return {DecodeStatus::otherVersion, std::nullopt,
            fmt::format("replay format {}; this build plays format {}", version, kFormatVersion)};
  }
  // Four bytes of magic, two of version and four of checksum: ten at least.
  if (bytes.size() < kMagic.size() + 6) return damaged("the file is cut short");
  const std::string_view body = bytes.substr(0, bytes.size() - 4);
  Reader sum(bytes.substr(bytes.size() - 4));
  if (sum.u32() != fnv1a(body)) return damaged("the checksum does not match");

  Recording rec;
  rec.info = readInfo(r);
  const std::uint64_t count = r.varint();
  // No level lasts two hours: a larger count is damage, not a reason to allocate.
  if (!r.ok() || count > kMaxTicks) return damaged("the tick count is unreadable");
  rec.ticks.assign(static_cast<std::size_t>(count), vehicle::DriveInput{});
  for (const Channel& c : kChannelTable) {
    if (!readChannel(r, c, rec.ticks)) return damaged("an input channel does not add up");
  }
  // r also spans the checksum bytes, so this catches both unread bytes and inputs that ran on into
  // the checksum. The magic is added because r starts after it.
  if (r.position() + kMagic.size() != body.size()) return damaged("bytes left after the inputs");
  return {DecodeStatus::ok, std::move(rec), ""};
}

}  // namespace qv::replay
