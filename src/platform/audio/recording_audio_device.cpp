/*
 * Simulates playback without sound: a source holds one main voice and a list of one-shots, and
 * each voice is just a clip length and the time elapsed. Plays, one-shots and stops go through
 * record(), which counts starts and appends events. Time moves only in advanceTime(), which also
 * drops voices that have finished. Whether something is heard is worked out from pause, listener
 * and volume when it is asked for, not stored in the voice.
 */
#include "platform/audio/recording_audio_device.h"

#include "platform/audio/audio_limits.h"
#include "platform/audio/ogg_reader.h"
#include "platform/audio/wav_reader.h"
#include "platform/log/log.h"

#include <algorithm>
#include <cmath>

namespace qv::audio {

ClipId RecordingAudioDevice::loadClip(std::string name, const std::filesystem::path& wav) {
  // A name already registered keeps its clip, and the file is not read again.
  if (const ClipId existing = clips_.find(name); existing.valid()) return existing;
  const WavResult result = readClipFile(wav, false);
  if (!result.wav) {
    log::errorf("audio: cannot load clip '{}': {}", name, result.error);
    return {};
  }
  return clips_.add(std::move(name), Clip{result.wav->format.seconds()});
}

ClipId RecordingAudioDevice::registerClip(std::string name, double seconds) {
  if (const ClipId existing = clips_.find(name); existing.valid()) return existing;
  // Written as a negation so that NaN is refused too. Zero is allowed and makes a clip that is
  // over as soon as it starts.
  if (!(seconds >= 0.0)) {
    log::errorf("audio: clip '{}' needs a length of zero or more seconds", name);
    return {};
  }
  return clips_.add(std::move(name), Clip{seconds});
}

ClipId RecordingAudioDevice::findClip(std::string_view name) const {
  return clips_.find(name);
}

std::string RecordingAudioDevice::clipName(ClipId clip) const {
  return clips_.name(clip);
}

double RecordingAudioDevice::clipSeconds(ClipId clip) const {
  const Clip* found = clips_.get(clip);
  return found ? found->seconds : 0.0;
}

SourceId RecordingAudioDevice::createSource() {
  return sources_.create();
}

void RecordingAudioDevice::destroySource(SourceId source) {
  if (!sources_.find(source, "destroySource")) return;
  // Stopped before it is erased, so the event list gets a stop for this source while its state can
  // still be read.
  stop(source);
  sources_.erase(source);
}

bool RecordingAudioDevice::usableClip(ClipId clip, SourceId source, std::string_view action) const {
  if (clips_.get(clip)) return true;
  log::warningf("audio: {} of invalid clip {} on source {} ignored", action, clip.value,
                source.value);
  return false;
}

void RecordingAudioDevice::play(SourceId source, ClipId clip, bool loop, float volume) {
  Source* state = sources_.find(source, "play");
  if (!state || !usableClip(clip, source, "play")) return;
  state->volume = clampVolume(volume);
  // Replaces the previous main clip without a stop event; one-shots already running on the source
  // carry on.
  state->main = Voice{clip, clipSeconds(clip), 0.0, loop, 1.0f};
  record(source, clip, EventKind::play, loop, heardAt(*state, state->volume), state->volume);
  if (state->main->finished()) state->main.reset();  // an empty clip is over as it starts
}

void RecordingAudioDevice::playOneShot(SourceId source, ClipId clip, float volumeScale) {
  Source* state = sources_.find(source, "playOneShot");
  if (!state || !usableClip(clip, source, "playOneShot")) return;
  const float scale = clampVolume(volumeScale);
  const Voice shot{clip, clipSeconds(clip), 0.0, false, scale};
  // An empty clip is never added to the list, but the call is still recorded and counted as a
  // start.
  if (!shot.finished()) state->oneShots.push_back(shot);
  // The voice keeps only its own scale, so later volume changes on the source still reach it. With
  // source volume 0.5 and scale 0.5 the event says 0.25.
  const float effective = state->volume * scale;
  record(source, clip, EventKind::oneShot, false, heardAt(*state, effective), effective);
}

void RecordingAudioDevice::stop(SourceId source) {
  Source* state = sources_.find(source, "stop");
  if (!state) return;
  // Audibility and the clip must be read before the voices are cleared, as the event describes
  // what was cut off. A stop is recorded even when nothing was playing.
  const bool wasAudible = isAudible(source);
  const ClipId stopped = state->main ? state->main->clip : ClipId{};
  state->main.reset();
  state->oneShots.clear();
  record(source, stopped, EventKind::stop, false, wasAudible, state->volume);
}

void RecordingAudioDevice::setVolume(SourceId source, float volume) {
  if (Source* state = sources_.find(source, "setVolume")) state->volume = clampVolume(volume);
}

void RecordingAudioDevice::setPitch(SourceId source, float pitch) {
  if (Source* state = sources_.find(source, "setPitch")) state->pitch = clampPitch(pitch);
}

void RecordingAudioDevice::setSourcePaused(SourceId source, bool paused) {
  if (Source* state = sources_.find(source, "setSourcePaused")) state->paused = paused;
}

bool RecordingAudioDevice::isPlaying(SourceId source) const {
  const Source* state = sources_.find(source);
  return state && (state->main || !state->oneShots.empty());
}

ClipId RecordingAudioDevice::playingClip(SourceId source) const {
  const Source* state = sources_.find(source);
  return state && state->main ? state->main->clip : ClipId{};
}

float RecordingAudioDevice::volume(SourceId source) const {
  const Source* state = sources_.find(source);
  return state ? state->volume : 0.0f;
}

float RecordingAudioDevice::pitch(SourceId source) const {
  const Source* state = sources_.find(source);
  return state ? state->pitch : 1.0f;
}

bool RecordingAudioDevice::sourcePaused(SourceId source) const {
  const Source* state = sources_.find(source);
  return state && state->paused;
}

std::string RecordingAudioDevice::currentClip(SourceId source) const {
  return clipName(playingClip(source));
}

std::size_t RecordingAudioDevice::oneShotsPlaying(SourceId source) const {
  const Source* state = sources_.find(source);
  return state ? state->oneShots.size() : 0;
}

void RecordingAudioDevice::advanceTime(double seconds) {
  // The negated test refuses NaN as well as negative steps; either NaN or infinity would spoil the
  // clock for good.
  if (!(seconds >= 0.0) || std::isinf(seconds)) {
    log::warningf("audio: cannot advance the clock by {} s", seconds);
    return;
  }
  now_ += seconds;
  // The clock has already moved, so events made during a global silence get the right time while
  // the voices stand still.
  if (silenced()) return;
  sources_.forEach([seconds](SourceId, Source& state) {
    if (state.paused) return;
    if (state.main) {
      state.main->elapsed += seconds;
      // A 1 s clip advanced twice by 0.6 s has 1.2 s elapsed and is removed; a looping one of
      // non-zero length never finishes and stays until stopped or replaced.
      if (state.main->finished()) state.main.reset();
    }
    for (Voice& shot : state.oneShots) shot.elapsed += seconds;
    std::erase_if(state.oneShots, [](const Voice& shot) { return shot.finished(); });
  });
}

bool RecordingAudioDevice::heardAt(const Source& source, float volume) const {
  return !silenced() && listenerEnabled() && !source.paused && volume > 0.0f;
}

void RecordingAudioDevice::record(SourceId source, ClipId clip, EventKind kind, bool loop,
                                  bool heard, float volume) {
  // Counted before the check below, so starts stay correct while the event list is off. Stops are
  // not starts.
  if (kind != EventKind::stop) ++starts_[clipName(clip)];
  if (!keepEvents_) return;
  events_.push_back(
      AudioEvent{nextSequence_++, now_, source, clipName(clip), kind, loop, heard, volume});
}

// Combines the stored start count with a scan of the voices playing now. One audible voice on any
// source is enough for heard, and a paused one still counts as playing.
ClipActivity RecordingAudioDevice::clipActivity(std::string_view clip) const {
  ClipActivity activity;
  const ClipId id = findClip(clip);
  if (const auto it = starts_.find(clip); it != starts_.end()) activity.starts = it->second;
  if (!id.valid()) return activity;
  sources_.forEach([&](SourceId, const Source& source) {
    const auto plays = [&](const Voice& v) { return v.clip == id && !v.finished(); };
    if (source.main && plays(*source.main)) {
      activity.playing = true;
      activity.heard = activity.heard || heardAt(source, source.volume);
    }
    for (const Voice& shot : source.oneShots) {
      if (!plays(shot)) continue;
      activity.playing = true;
      // Uses the source's present volume, so the answer can differ from the heard flag recorded
      // when the shot began.
      activity.heard = activity.heard || heardAt(source, source.volume * shot.scale);
    }
  });
  return activity;
}

}  // namespace qv::audio
