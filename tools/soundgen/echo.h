#pragma once
// A ping-pong echo that gives the music some room.

#include "soundgen/signal.h"

namespace qv::soundgen {

struct EchoShape {
  double delaySeconds = 0.3;
  float feedback = 0.35f;
  float wet = 0.25f;
};

// Echoes the bus as a loop that has always been playing: the repeats of the last bar land on the
// first one, so the loop still joins without a seam.
void loopedPingPongEcho(Stereo& bus, const EchoShape& shape);

}  // namespace qv::soundgen
