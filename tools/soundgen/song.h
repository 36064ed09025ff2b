#pragma once
// Writing music by bars: a chord chart and melody tables become sequencer notes.

#include "soundgen/sequencer.h"

#include <vector>

namespace qv::soundgen {

inline constexpr int kBeatsPerBar = 4;

// A chord for one bar: the bass root and the voiced chord tones (MIDI).
struct Chord {
  int root = 48;
  std::vector<int> tones;
};

// A note placed by bar and beat within the bar.
struct BarNote {
  int bar = 0;
  double beat = 0.0;
  double beats = 1.0;
  int midi = 60;
  float velocity = 1.0f;
};

[[nodiscard]] std::vector<Note> toNotes(const std::vector<BarNote>& notes);
// Every chord tone at each of `hits` (beats within the bar), held for `length` beats.
[[nodiscard]] std::vector<Note> comp(const std::vector<Chord>& chart,
                                     const std::vector<double>& hits, double length,
                                     float velocity);
// Broken chords: chord tones (and the octave above) in eighths, following `order`.
[[nodiscard]] std::vector<Note> arpeggio(const std::vector<Chord>& chart,
                                         const std::vector<int>& order, float velocity);
// Root on the one, root again on "two-and", fifth on three and the octave on four.
[[nodiscard]] std::vector<Note> walkingBass(const std::vector<Chord>& chart);
// The same hit on the given beats of every bar.
[[nodiscard]] std::vector<Note> everyBar(int bars, const std::vector<double>& beats,
                                         float velocity);

}  // namespace qv::soundgen
