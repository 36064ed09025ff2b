#pragma once
// Two-operator FM: bells, chimes, electric piano and metal clanks from one sine bending another.

#include "soundgen/signal.h"

namespace qv::soundgen {

struct FmVoice {
  double ratio = 1.0;          // modulator frequency / carrier frequency
  double index = 1.0;          // modulation depth at the start, in radians
  double indexHalfLife = 0.3;  // the tone mellows as the index decays
};

[[nodiscard]] Signal fmTone(double carrierHz, const FmVoice& voice, double seconds);

}  // namespace qv::soundgen
