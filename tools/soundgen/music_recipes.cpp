// The two music loops: a bright menu tune and a calmer bed under the parking itself.

#include "soundgen/echo.h"
#include "soundgen/instruments.h"
#include "soundgen/recipes.h"
#include "soundgen/song.h"

namespace qv::soundgen {
namespace {

// C major, 96 bpm, sixteen bars: a statement, then a turn through A minor that ends on G so the
// loop falls back home to C.
const Chord kC{48, {60, 64, 67}};
// The upper notes are arranged to move little from chord to chord: from C to G, 60 steps to 59, 64
// to 62, and 67 stays.
const Chord kG{43, {59, 62, 67}};
const Chord kAm{45, {57, 60, 64}};
const Chord kF{41, {57, 60, 65}};
const Chord kDm{50, {57, 62, 65}};

// One chord per bar. makeMenuMusic() takes the loop's length from this list, so adding a chord
// lengthens the loop, and the melody has to be extended to match.
std::vector<Chord> menuChart() {
  return {kC, kG, kAm, kF, kC, kG, kF, kG, kAm, kF, kC, kG, kAm, kF, kDm, kG};
}

// Each entry gives the bar, counted from 0, the beat within it, the length in beats and the pitch.
// {3, 1.5, 0.5, 72} is a half-beat note starting one and a half beats into the fourth bar. The
// lengths in each bar add up to four beats, so the tune has no rests.
std::vector<BarNote> menuMelody() {
  return {
      {0, 0, 1, 76},      {0, 1, 0.5, 79},   {0, 1.5, 0.5, 76},  {0, 2, 1, 74},   {0, 3, 1, 72},
      {1, 0, 1.5, 74},    {1, 1.5, 0.5, 71}, {1, 2, 2, 67},      {2, 0, 1, 72},   {2, 1, 1, 76},
      {2, 2, 0.5, 74},    {2, 2.5, 0.5, 72}, {2, 3, 1, 69},      {3, 0, 1.5, 69}, {3, 1.5, 0.5, 72},
      {3, 2, 2, 77},      {4, 0, 0.5, 76},   {4, 0.5, 0.5, 77},  {4, 1, 1, 79},   {4, 2, 1, 76},
      {4, 3, 1, 72},      {5, 0, 1, 74},     {5, 1, 1, 79},      {5, 2, 0.5, 77}, {5, 2.5, 0.5, 76},
      {5, 3, 1, 74},      {6, 0, 1, 72},     {6, 1, 1, 69},      {6, 2, 1, 72},   {6, 3, 1, 77},
      {7, 0, 1, 76},      {7, 1, 1, 74},     {7, 2, 1, 71},      {7, 3, 1, 74},   {8, 0, 1.5, 76},
      {8, 1.5, 0.5, 74},  {8, 2, 1, 72},     {8, 3, 1, 76},      {9, 0, 1, 77},   {9, 1, 0.5, 76},
      {9, 1.5, 0.5, 74},  {9, 2, 2, 72},     {10, 0, 1, 67},     {10, 1, 1, 72},  {10, 2, 1, 76},
      {10, 3, 1, 79},     {11, 0, 1, 77},    {11, 1, 1, 76},     {11, 2, 2, 74},  {12, 0, 0.5, 72},
      {12, 0.5, 0.5, 74}, {12, 1, 1, 76},    {12, 2, 1, 81},     {12, 3, 1, 79},  {13, 0, 1.5, 77},
      {13, 1.5, 0.5, 76}, {13, 2, 2, 72},    {14, 0, 1, 74},     {14, 1, 1, 77},  {14, 2, 1, 81},
      {14, 3, 1, 77},     {15, 0, 1.5, 79},  {15, 1.5, 0.5, 77}, {15, 2, 1, 74},  {15, 3, 1, 71},
  };
}

// Slow and open: major sevenths over a walking-free bass, an arpeggio and a soft pad.
std::vector<Chord> gameplayChart() {
  // Neighbouring chords share notes: Am7 keeps 60, 64 and 67 from Cmaj7, so only one voice moves.
  const Chord cmaj7{48, {60, 64, 67, 71}};
  const Chord am7{45, {57, 60, 64, 67}};
  const Chord fmaj7{41, {57, 60, 64, 65}};
  const Chord g6{43, {59, 62, 64, 67}};
  std::vector<Chord> chart;
  // Four rounds of four chords make sixteen bars.
  for (int round = 0; round < 4; ++round) {
    chart.insert(chart.end(), {cmaj7, am7, fmaj7, g6});
  }
  return chart;
}

// One long root per bar. With four beats to a bar, bar 2 starts at beat 8 and is held until 11.6,
// which leaves room for the release before the next root.
std::vector<Note> heldRoots(const std::vector<Chord>& chart) {
  std::vector<Note> out;
  for (std::size_t bar = 0; bar < chart.size(); ++bar) {
    out.push_back({static_cast<double>(bar) * kBeatsPerBar, 3.6, chart[bar].root, 0.9f});
  }
  return out;
}

}  // namespace

Stereo makeMenuMusic() {
  const std::vector<Chord> chart = menuChart();
  const int bars = static_cast<int>(chart.size());
  // Sixteen bars of four beats at 96 bpm last 40 seconds.
  const Sequencer seq(96.0, bars * kBeatsPerBar, true);
  Stereo mix = seq.renderPart(walkingBass(chart), bassNote, 0.55f, 0.0f);
  mixBus(mix,
         seq.renderPart(comp(chart, {0.0, 1.5, 2.5}, 0.9, 0.6f), electricPiano, 0.16f, -0.35f));
  // The lead is rendered to a bus of its own so that the echo repeats the melody but not the bass
  // or chords.
  Stereo lead = seq.renderPart(toNotes(menuMelody()), leadNote, 0.42f, 0.15f);
  // 60 / 96 is one beat, 0.625 seconds, and three quarters of it is a delay of about 0.47. The
  // tempo is written out again here, so it must change together with the sequencer's.
  loopedPingPongEcho(lead, {60.0 / 96.0 * 0.75, 0.3f, 0.3f});
  mixBus(mix, lead);
  mixBus(mix, seq.renderPart(everyBar(bars, {0.0, 2.0, 2.5}, 1.0f), kickDrum, 0.5f, 0.0f));
  mixBus(mix, seq.renderPart(everyBar(bars, {1.0, 3.0}, 0.9f), snareDrum, 0.22f, 0.05f));
  mixBus(mix, seq.renderPart(everyBar(bars, {0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5}, 0.7f), hiHat, 0.12f,
                             0.4f));
  return mix;
}

Stereo makeGameplayMusic() {
  const std::vector<Chord> chart = gameplayChart();
  const int bars = static_cast<int>(chart.size());
  const Sequencer seq(80.0, bars * kBeatsPerBar, true);
  Stereo mix = seq.renderPart(heldRoots(chart), bassNote, 0.4f, 0.0f);
  // The chord is held for 3.4 beats, and at 80 bpm the pad's 0.9 second release outlasts the
  // remaining 0.45, so each chord fades out under the slow attack of the next.
  mixBus(mix, seq.renderPart(comp(chart, {0.0}, 3.4, 0.7f), padNote, 0.14f, -0.3f));
  Stereo arp =
      seq.renderPart(arpeggio(chart, {0, 1, 2, 3, 4, 3, 2, 1}, 0.6f), pluckNote, 0.2f, 0.3f);
  // The same three-quarter beat as in the menu tune, here 0.5625 seconds at 80 bpm; it too must
  // follow the tempo.
  loopedPingPongEcho(arp, {60.0 / 80.0 * 0.75, 0.4f, 0.35f});
  mixBus(mix, arp);
  mixBus(mix, seq.renderPart(everyBar(bars, {1.0, 3.0}, 0.5f), hiHat, 0.08f, -0.4f));
  return mix;
}

}  // namespace qv::soundgen
