/*
 * Builds note lists by walking a chart or table bar by bar and turning bar positions into absolute
 * beats. The results hold no sound and follow generation order, so separate parts can be rendered
 * with different instruments.
 */
#include "soundgen/song.h"

namespace qv::soundgen {

std::vector<Note> toNotes(const std::vector<BarNote>& notes) {
  std::vector<Note> out;
  out.reserve(notes.size());
  for (const BarNote& n : notes) {
    // Bar 2, beat 1.5 becomes beat 9.5, as bars count from zero.
    out.push_back({n.bar * kBeatsPerBar + n.beat, n.beats, n.midi, n.velocity});
  }
  return out;
}

std::vector<Note> comp(const std::vector<Chord>& chart, const std::vector<double>& hits,
                       double length, float velocity) {
  std::vector<Note> out;
  for (std::size_t bar = 0; bar < chart.size(); ++bar) {
    for (double hit : hits) {
      for (int tone : chart[bar].tones) {
        out.push_back({static_cast<double>(bar) * kBeatsPerBar + hit, length, tone, velocity});
      }
    }
  }
  return out;
}

std::vector<Note> arpeggio(const std::vector<Chord>& chart, const std::vector<int>& order,
                           float velocity) {
  std::vector<Note> out;
  for (std::size_t bar = 0; bar < chart.size(); ++bar) {
    const std::vector<int>& tones = chart[bar].tones;
    // A bar without tones stays silent but keeps its time; going on would divide by zero below.
    if (tones.empty()) continue;
    for (std::size_t step = 0; step < 2 * kBeatsPerBar; ++step) {
      // The pattern restarts in each bar and repeats if shorter than eight steps; `order` must not
      // be empty.
      const int pick = order[step % order.size()];
      // Picks beyond the chord climb by octaves: with three tones, pick 4 is the second tone plus
      // 12.
      const int octave = pick / static_cast<int>(tones.size());
      const int tone = tones[static_cast<std::size_t>(pick) % tones.size()] + 12 * octave;
      const float accent = step % 2 == 0 ? 1.0f : 0.8f;
      out.push_back({static_cast<double>(bar) * kBeatsPerBar + 0.5 * static_cast<double>(step), 0.5,
                     tone, velocity * accent});
    }
  }
  return out;
}

std::vector<Note> walkingBass(const std::vector<Chord>& chart) {
  std::vector<Note> out;
  for (std::size_t bar = 0; bar < chart.size(); ++bar) {
    const double at = static_cast<double>(bar) * kBeatsPerBar;
    const int root = chart[bar].root;
    // Held 1.3 beats, so it is released before the root is struck again at 1.5.
    out.push_back({at, 1.3, root, 1.0f});
    out.push_back({at + 1.5, 0.4, root, 0.7f});
    out.push_back({at + 2.0, 0.9, root + 7, 0.85f});
    out.push_back({at + 3.0, 0.9, root + 12, 0.8f});
  }
  return out;
}

std::vector<Note> everyBar(int bars, const std::vector<double>& beats, float velocity) {
  std::vector<Note> out;
  for (int bar = 0; bar < bars; ++bar) {
    for (double beat : beats) out.push_back({bar * kBeatsPerBar + beat, 0.1, 0, velocity});
  }
  return out;
}

}  // namespace qv::soundgen
