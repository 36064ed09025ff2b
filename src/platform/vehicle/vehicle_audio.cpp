/*
 * Steers three looping or one-shot sources from the car's speed, throttle, slip and impacts.
 * Starting copies the settings and creates the sources, updates then adjust pitch and volume, and
 * stopping destroys the sources; a null device pointer marks the stopped state, in which updates
 * and thumps do nothing. The squeal flag carries over between frames, so its loop is started and
 * stopped only on a change.
 */
#include "platform/vehicle/vehicle_audio.h"

#include <algorithm>
#include <cmath>

#include "platform/log/log.h"

namespace qv::vehicle {
namespace {

constexpr float kSquealMinKmh = 5.0f;
constexpr float kSquealStopFactor = 0.7f;  // hysteresis: stops below 70% of the start slip

// NaN and infinity become 0, since clamp would let NaN through.
float unit(float v) {
  return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

}  // namespace

audio::ClipId VehicleAudio::clip(const ClipRef& ref) const {
  if (!device_ || ref.empty()) return {};
  const audio::ClipId id = device_->findClip(ref.name);
  if (!id.valid()) log::warningf("vehicle sounds: no audio clip named {}", ref.name);
  return id;
}

void VehicleAudio::start(audio::AudioDevice* device, const VehicleSounds& sounds) {
  // A restart first gives back the old sources, which would otherwise be lost when the ids are
  // overwritten.
  stop();
  if (!device) return;
  device_ = device;
  sounds_ = sounds;
  engine_ = device_->createSource();
  squeal_ = device_->createSource();
  thump_ = device_->createSource();
  if (const audio::ClipId engine = clip(sounds_.engine); engine.valid()) {
    device_->setPitch(engine_, sounds_.idlePitch);
    device_->play(engine_, engine, true, sounds_.volume);
  }
}

void VehicleAudio::stop() {
  if (!device_) return;
  for (audio::SourceId s : {engine_, squeal_, thump_}) {
    if (s.valid()) device_->destroySource(s);
  }
  engine_ = squeal_ = thump_ = {};
  squealing_ = false;
  device_ = nullptr;
}

void VehicleAudio::update(float speedKmh, float topSpeedKmh, float throttle, float slip) {
  if (!device_) return;
  const float speed = std::isfinite(speedKmh) ? std::abs(speedKmh) : 0.0f;
  const float pace = topSpeedKmh > 0.0f ? unit(speed / topSpeedKmh) : 0.0f;
  // With the default pitches, half the top speed gives 0.8 + 1.2 x 0.5 = 1.4.
  device_->setPitch(engine_, sounds_.idlePitch + (sounds_.topPitch - sounds_.idlePitch) * pace);
  device_->setVolume(engine_, sounds_.volume * (0.6f + 0.4f * unit(throttle)));

  const float s = unit(slip);
  // With the default 0.25 a squeal starts at slip 0.25 and holds down to 0.175, so slip hovering
  // near the limit does not make it stutter.
  const bool squeal =
      speed >= kSquealMinKmh &&
      s >= (squealing_ ? sounds_.squealSlip * kSquealStopFactor : sounds_.squealSlip);
  if (squeal && !squealing_) {
    if (const audio::ClipId id = clip(sounds_.squeal); id.valid()) {
      device_->play(squeal_, id, true, sounds_.volume * std::max(s, 0.3f));
    }
  } else if (!squeal && squealing_) {
    device_->stop(squeal_);
  }
  if (squeal) device_->setVolume(squeal_, sounds_.volume * std::max(s, 0.3f));
  // Set even when no clip was found, so the lookup and its warning come once per slide and not
  // every frame.
  squealing_ = squeal;
}

void VehicleAudio::thump(float impactSpeed) {
  if (!device_ || !std::isfinite(impactSpeed) || impactSpeed < sounds_.thumpMinSpeed) return;
  const audio::ClipId id = clip(sounds_.thump);
  if (!id.valid()) return;
  const float strength = unit(impactSpeed / sounds_.thumpFullSpeed);
  device_->setVolume(thump_, sounds_.volume);
  // By default 4 m/s plays at 0.5; the softest accepted hit, 0.7 m/s, works out at 0.0875 and is
  // raised to 0.1.
  device_->playOneShot(thump_, id, std::max(strength, 0.1f));
}

}  // namespace qv::vehicle
