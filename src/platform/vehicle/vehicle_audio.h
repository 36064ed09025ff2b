#pragma once
// The car's own sounds, on sources of the world's audio device: the engine loop with its
// pitch rising with speed, a thump per collision scaled by how hard it was, and a tyre squeal
// loop while the car slides. Without a device (a tool that only loads scenes) it is silent.

#include "platform/audio/audio_device.h"
#include "platform/scene/value_types.h"

namespace qv::vehicle {

struct VehicleSounds {
  ClipRef engine{"engine_loop"};
  ClipRef thump{"collision_thump"};
  ClipRef squeal{"tyre_squeal"};
  float volume = 1.0f;
  float idlePitch = 0.8f;       // standing
  float topPitch = 2.0f;        // at the forward top speed
  float squealSlip = 0.25f;     // slip amount from which the tyres squeal
  float thumpMinSpeed = 0.7f;   // m/s: softer touches make no sound
  float thumpFullSpeed = 8.0f;  // m/s: hits this hard play at full volume
};

class VehicleAudio {
 public:
  VehicleAudio() = default;
  ~VehicleAudio() { stop(); }
  VehicleAudio(const VehicleAudio&) = delete;
  VehicleAudio& operator=(const VehicleAudio&) = delete;

  // Starts the engine loop on `device` (null: stays silent).
  void start(audio::AudioDevice* device, const VehicleSounds& sounds);
  // Silences everything and gives the sources back.
  void stop();
  [[nodiscard]] bool started() const { return device_ != nullptr; }

  // Once a frame: `slip` 0..1 from the tyres, `throttle` 0..1.
  void update(float speedKmh, float topSpeedKmh, float throttle, float slip);
  // A collision began with this closing speed (m/s).
  void thump(float impactSpeed);

  [[nodiscard]] audio::SourceId engineSource() const { return engine_; }
  [[nodiscard]] audio::SourceId squealSource() const { return squeal_; }
  [[nodiscard]] audio::SourceId thumpSource() const { return thump_; }
  [[nodiscard]] bool squealing() const { return squealing_; }

 private:
  [[nodiscard]] audio::ClipId clip(const ClipRef& ref) const;

  audio::AudioDevice* device_ = nullptr;
  VehicleSounds sounds_;
  audio::SourceId engine_;
  audio::SourceId squeal_;
  audio::SourceId thump_;
  bool squealing_ = false;
};

}  // namespace qv::vehicle
