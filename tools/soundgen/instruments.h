#pragma once
// The band: each instrument turns a pitch, a held length and a velocity into a mono note that
// starts and ends at zero. Drums ignore the pitch.

#include "soundgen/signal.h"

namespace qv::soundgen {

[[nodiscard]] Signal bassNote(double hz, double seconds, float velocity);
[[nodiscard]] Signal electricPiano(double hz, double seconds, float velocity);
[[nodiscard]] Signal leadNote(double hz, double seconds, float velocity);
[[nodiscard]] Signal padNote(double hz, double seconds, float velocity);
[[nodiscard]] Signal pluckNote(double hz, double seconds, float velocity);
[[nodiscard]] Signal bellNote(double hz, double seconds, float velocity);
[[nodiscard]] Signal brassNote(double hz, double seconds, float velocity);

[[nodiscard]] Signal kickDrum(double hz, double seconds, float velocity);
[[nodiscard]] Signal snareDrum(double hz, double seconds, float velocity);
[[nodiscard]] Signal hiHat(double hz, double seconds, float velocity);

}  // namespace qv::soundgen
