/*
 * Forces pitch and volume into range, testing for NaN first because every comparison with NaN is
 * false and std::clamp would hand it straight back.
 */
#include "platform/audio/audio_limits.h"

#include "platform/log/log.h"

#include <algorithm>
#include <cmath>

namespace qv::audio {

float clampPitch(float pitch) {
  if (std::isnan(pitch)) {
    log::warning("audio: pitch is NaN, using 1");
    return 1.0f;
  }
  return std::clamp(pitch, kMinPitch, kMaxPitch);
}

float clampVolume(float volume) {
  if (std::isnan(volume)) {
    log::warning("audio: volume is NaN, using 0");
    return 0.0f;
  }
  return std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace qv::audio
