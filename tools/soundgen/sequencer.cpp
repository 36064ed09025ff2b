/*
 * Places notes given in beats on a stereo bus: each becomes a pitch and length for the instrument,
 * whose mono voice is panned in at its start sample.
 */
#include "soundgen/sequencer.h"

#include <cmath>

namespace qv::soundgen {

double midiToHz(double midi) {
  return 440.0 * std::exp2((midi - 69.0) / 12.0);
}

Sequencer::Sequencer(double bpm, double totalBeats, bool loop)
    : bpm_(bpm), length_(samplesFor(totalBeats * 60.0 / bpm)), loop_(loop) {}

std::size_t Sequencer::sampleAt(double beat) const {
  // Rounded from the absolute beat, so errors don't add up; at 120 bpm beat 3 is sample 66150.
  return samplesFor(beat * secondsPerBeat());
}

Stereo Sequencer::renderPart(const std::vector<Note>& notes, const Instrument& instrument,
                             float gain, float pan) const {
  Stereo bus{Signal(length_, 0.0f), Signal(length_, 0.0f)};
  for (const Note& note : notes) {
    const Signal voice =
        instrument(midiToHz(note.midi), note.beats * secondsPerBeat(), note.velocity);
    mixIntoStereo(bus, voice, sampleAt(note.beat), gain, pan, loop_);
  }
  return bus;
}

void mixBus(Stereo& dst, const Stereo& src) {
  mixInto(dst.left, src.left, 0);
  mixInto(dst.right, src.right, 0);
}

}  // namespace qv::soundgen
