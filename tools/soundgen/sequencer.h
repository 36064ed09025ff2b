#pragma once
// A small step sequencer: parts are lists of notes on a beat grid, rendered by an instrument
// (a function from pitch, length and velocity to a mono signal) onto a stereo bus. A looping
// sequence wraps note tails past the last beat onto the first, so the loop joins seamlessly.

#include "soundgen/signal.h"

#include <functional>
#include <vector>

namespace qv::soundgen {

struct Note {
  double beat = 0.0;   // start, in beats from the top
  double beats = 1.0;  // held length; the instrument adds its own release
  int midi = 60;       // ignored by drums
  float velocity = 1.0f;
};

using Instrument = std::function<Signal(double hz, double seconds, float velocity)>;

[[nodiscard]] double midiToHz(double midi);

class Sequencer {
 public:
  Sequencer(double bpm, double totalBeats, bool loop);

  [[nodiscard]] double secondsPerBeat() const { return 60.0 / bpm_; }
  [[nodiscard]] std::size_t sampleAt(double beat) const;
  [[nodiscard]] std::size_t length() const { return length_; }

  // A fresh bus of the sequence's length (a one-time sequence grows to fit its tails).
  [[nodiscard]] Stereo renderPart(const std::vector<Note>& notes, const Instrument& instrument,
                                  float gain, float pan) const;

 private:
  double bpm_;
  std::size_t length_;
  bool loop_;
};

// Adds `src` into `dst`, growing `dst` to fit.
void mixBus(Stereo& dst, const Stereo& src);

}  // namespace qv::soundgen
