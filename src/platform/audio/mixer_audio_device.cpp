/*
 * Turns play requests into SDL_mixer channels. play() and playOneShot() look up source and clip,
 * claim a channel with acquireChannel() and pass it to startChannel(), which plays a chunk decoded
 * by SDL_mixer, samples held in memory or a stream from the file. Sources remember channel numbers
 * and channels remember their source, and ownedBy() checks one against the other because a clip
 * can end without either being updated. While the output is closed, plays are stored in the
 * source, and startWaitingPlays() repeats them later.
 */
#include "platform/audio/mixer_audio_device.h"

#include "platform/audio/audio_limits.h"
#include "platform/audio/ogg_reader.h"
#include "platform/audio/wav_reader.h"
#include "platform/log/log.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace qv::audio {
namespace {

// SDL_mixer calls this while mixing, on the audio thread, with a length in bytes. Samples are 16
// bits wide, so 4096 bytes become 2048 samples, or 1024 stereo frames.
void pitchEffect(int, void* stream, int bytes, void* resampler) {
  static_cast<PitchResampler*>(resampler)->render(
      std::span(static_cast<std::int16_t*>(stream), static_cast<std::size_t>(bytes) / 2));
}

void streamEffect(int, void* stream, int bytes, void* streamer) {
  static_cast<StreamResampler*>(streamer)->render(
      std::span(static_cast<std::int16_t*>(stream), static_cast<std::size_t>(bytes) / 2));
}

}  // namespace

ClipId MixerAudioDevice::loadClip(std::string name, const std::filesystem::path& wav) {
  // A known name returns before the file is looked at, so a second path under that name is ignored
  // even if it is unreadable.
  if (const ClipId existing = clips_.find(name); existing.valid()) return existing;
  if (auto why = unreadableFileReason(wav)) {
    log::errorf("audio: cannot load clip '{}': {}", name, *why);
    return {};
  }
  Clip clip;
  clip.file = wav;
  if (open_) {
    if (!loadSamples(name, clip)) return {};
  } else {
    // Known by its header until the output opens and says what the samples must become.
    const WavResult format = readClipFile(wav, false);
    if (!format.wav) {
      log::errorf("audio: cannot load clip '{}': {}", name, format.error);
      return {};
    }
    clip.seconds = format.wav->format.seconds();
  }
  return clips_.add(std::move(name), std::move(clip));
}

// Tries the cheapest form first: an Ogg file is streamed if it matches the output, and other files
// are held as PCM if loadPcm() accepts them. Whatever is left goes to Mix_LoadWAV, which converts
// to the output format.
bool MixerAudioDevice::loadSamples(std::string_view name, Clip& clip) const {
  if (clip.file.extension() == ".ogg" && streamable(clip.file, clip.seconds)) {
    clip.stream = clip.file;
    return true;
  }
  if (clip.file.extension() != ".ogg" && loadPcm(clip)) return true;
  clip.chunk = Mix_LoadWAV(clip.file.string().c_str());
  if (!clip.chunk) {
    log::errorf("audio: cannot load clip '{}' from '{}': {}", name, clip.file.string(),
                Mix_GetError());
    return false;
  }
  // Two bytes per sample: at 44100 Hz stereo that is 176400 bytes a second, so a chunk of 352800
  // bytes lasts 2 s.
  const double bytesPerSecond = 2.0 * outputChannels_ * frameRate_;
  clip.seconds = clip.chunk->alen / bytesPerSecond;
  return true;
}

// Returning false is no error, only a sign that the samples don't fit the output as they are;
// loadSamples() then lets SDL_mixer convert the file.
bool MixerAudioDevice::loadPcm(Clip& clip) const {
  const WavResult wav = readWavFile(clip.file, true);
  if (!wav.wav || wav.wav->format.sampleRate != frameRate_ || wav.wav->format.channels < 1 ||
      wav.wav->format.channels > outputChannels_) {
    return false;
  }
  clip.pcmChannels = wav.wav->format.channels;
  clip.pcm.resize(wav.wav->samples.size());
  std::transform(wav.wav->samples.begin(), wav.wav->samples.end(), clip.pcm.begin(), [](float v) {
    // Full scale 1.0 gives 32768, one more than 16 bits can hold, so it is clamped to 32767; -1.0
    // fits exactly as -32768.
    return static_cast<std::int16_t>(std::clamp(std::lround(v * 32768.0f), -32768L, 32767L));
  });
  clip.seconds = wav.wav->format.seconds();
  return true;
}

// The stream hands over frames as they are; one in another format is left to SDL_mixer.
bool MixerAudioDevice::streamable(const std::filesystem::path& file, double& seconds) const {
  const WavResult format = readOggFile(file, false);
  if (!format.wav || format.wav->format.channels != outputChannels_ ||
      format.wav->format.sampleRate != frameRate_) {
    return false;
  }
  seconds = format.wav->format.seconds();
  return true;
}

ClipId MixerAudioDevice::findClip(std::string_view name) const {
  return clips_.find(name);
}

std::string MixerAudioDevice::clipName(ClipId clip) const {
  return clips_.name(clip);
}

double MixerAudioDevice::clipSeconds(ClipId clip) const {
  const Clip* found = clips_.get(clip);
  return found ? found->seconds : 0.0;
}

SourceId MixerAudioDevice::createSource() {
  return sources_.create();
}

void MixerAudioDevice::destroySource(SourceId source) {
  if (!sources_.find(source, "destroySource")) return;
  // Stopping needs the source's state to find its channels, so it must come before the erase, or
  // they would sound on with no source to stop them.
  stop(source);
  sources_.erase(source);
}

const MixerAudioDevice::Clip* MixerAudioDevice::usableClip(ClipId clip, SourceId source,
                                                           std::string_view action) const {
  const Clip* found = clips_.get(clip);
  if (!found) {
    log::warningf("audio: {} of invalid clip {} on source {} ignored", action, clip.value,
                  source.value);
    return nullptr;
  }
  // While the output is closed a clip has no samples yet and the play is only stored, so any known
  // clip will do. Once open, a clip with no chunk, stream or samples is passed over.
  return !open_ || found->chunk || !found->stream.empty() || !found->pcm.empty() ? found : nullptr;
}

void MixerAudioDevice::play(SourceId source, ClipId clip, bool loop, float volume) {
  Source* state = sources_.find(source, "play");
  if (!state) return;
  const Clip* found = usableClip(clip, source, "play");
  // A bad clip returns before anything is halted, so what the source was playing goes on.
  if (!found) return;
  if (!open_) {
    state->volume = clampVolume(volume);
    // Only the latest main clip waits; a second play() replaces it, as it would with the output
    // open.
    state->waitingMain = clip;
    state->waitingLoop = loop;
    return;
  }
  // Halting first frees the old channel for acquireChannel() to reuse. The ownership test matters
  // because the remembered number may by now belong to another source.
  if (ownedBy(state->mainChannel, source)) haltChannel(state->mainChannel);
  state->volume = clampVolume(volume);
  state->mainChannel = -1;
  state->mainClip = {};
  const int channel = acquireChannel(source, 1.0f);
  if (channel < 0) return;
  // Which of the two resamplers will run depends on the clip's form, so both get the pitch before
  // the channel starts.
  channels_[channel].resampler->setPitch(state->pitch);
  channels_[channel].streamer->setPitch(state->pitch);
  if (!startChannel(channel, *found, loop, true)) return;
  state->mainChannel = channel;
  state->mainClip = clip;
}

void MixerAudioDevice::playOneShot(SourceId source, ClipId clip, float volumeScale) {
  Source* state = sources_.find(source, "playOneShot");
  if (!state) return;
  const Clip* found = usableClip(clip, source, "playOneShot");
  if (!found) return;
  if (!open_) {
    state->waitingOneShots.emplace_back(clip, clampVolume(volumeScale));
    return;
  }
  const int channel = acquireChannel(source, clampVolume(volumeScale));
  if (channel >= 0 && startChannel(channel, *found, false, false)) {
    state->oneShotChannels.push_back(channel);
  }
}

void MixerAudioDevice::stop(SourceId source) {
  Source* state = sources_.find(source, "stop");
  if (!state) return;
  for (int channel : channelsOf(source)) haltChannel(channel);
  state->mainChannel = -1;
  state->mainClip = {};
  state->oneShotChannels.clear();
  // Waiting plays are dropped too, or a source stopped before the output opened would start
  // sounding when it does.
  state->waitingMain = {};
  state->waitingOneShots.clear();
}

void MixerAudioDevice::setVolume(SourceId source, float volume) {
  Source* state = sources_.find(source, "setVolume");
  if (!state) return;
  state->volume = clampVolume(volume);
  applyVolume(source);
}

void MixerAudioDevice::setPitch(SourceId source, float pitch) {
  Source* state = sources_.find(source, "setPitch");
  if (!state) return;
  state->pitch = clampPitch(pitch);
  // The pitch is stored even when nothing plays, and the next play() picks it up. One-shot
  // channels are left alone.
  if (ownedBy(state->mainChannel, source)) {
    channels_[state->mainChannel].resampler->setPitch(state->pitch);
    channels_[state->mainChannel].streamer->setPitch(state->pitch);
  }
}

void MixerAudioDevice::setSourcePaused(SourceId source, bool paused) {
  Source* state = sources_.find(source, "setSourcePaused");
  if (!state) return;
  state->paused = paused;
  for (int channel : channelsOf(source)) {
    if (paused) {
      Mix_Pause(channel);
    } else if (!silenced()) {
      Mix_Resume(channel);
    }
  }
}

bool MixerAudioDevice::isPlaying(SourceId source) const {
  return !channelsOf(source).empty() || waiting(source);
}

ClipId MixerAudioDevice::playingClip(SourceId source) const {
  const Source* state = sources_.find(source);
  if (state && state->waitingMain.valid()) return state->waitingMain;
  return state && ownedBy(state->mainChannel, source) ? state->mainClip : ClipId{};
}

bool MixerAudioDevice::waiting(SourceId source) const {
  const Source* state = sources_.find(source);
  return state && (state->waitingMain.valid() || !state->waitingOneShots.empty());
}

// The output must already be open, or play() would store each request again. Ids are collected
// first because play() and playOneShot() walk the source table themselves through
// unlinkFromOwner(). Each waiting entry is taken out before it is played, so it starts once.
void MixerAudioDevice::startWaitingPlays() {
  std::vector<SourceId> ids;
  sources_.forEach([&](SourceId id, Source&) { ids.push_back(id); });
  for (SourceId id : ids) {
    Source* state = sources_.find(id, "startWaitingPlays");
    const ClipId main = std::exchange(state->waitingMain, ClipId{});
    const auto oneShots = std::exchange(state->waitingOneShots, {});
    if (main.valid()) play(id, main, state->waitingLoop, state->volume);
    for (const auto& [clip, scale] : oneShots) playOneShot(id, clip, scale);
  }
}

float MixerAudioDevice::volume(SourceId source) const {
  const Source* state = sources_.find(source);
  return state ? state->volume : 0.0f;
}

float MixerAudioDevice::pitch(SourceId source) const {
  const Source* state = sources_.find(source);
  return state ? state->pitch : 1.0f;
}

bool MixerAudioDevice::sourcePaused(SourceId source) const {
  const Source* state = sources_.find(source);
  return state && state->paused;
}

// Muting sets channel volumes to 0 and pauses nothing, so clips keep their place and are heard
// from there when a listener returns.
void MixerAudioDevice::onListenerChanged() {
  for (int channel = 0; channel < mixerChannels(); ++channel) {
    if (channels_[channel].owner.valid()) Mix_Volume(channel, mixVolume(channel));
  }
}

void MixerAudioDevice::onGlobalPauseChanged() {
  if (!open_) return;  // what waits starts paused or not when the output opens
  if (silenced()) {
    Mix_Pause(-1);
    return;
  }
  // Channels are resumed one by one, since resuming all at once would also wake sources that were
  // paused on their own.
  for (int channel = 0; channel < mixerChannels(); ++channel) {
    const SourceId owner = channels_[channel].owner;
    if (owner.valid() && !sourcePaused(owner)) Mix_Resume(channel);
  }
}

// A finished channel keeps its owner until it is reused, so the owner alone proves nothing and
// Mix_Playing must agree. That call also counts paused channels, which is why a paused source
// still reports isPlaying(). The range test covers -1, meaning no channel.
bool MixerAudioDevice::ownedBy(int channel, SourceId source) const {
  return channel >= 0 && channel < mixerChannels() && channels_[channel].owner == source &&
         Mix_Playing(channel) != 0;
}

std::vector<int> MixerAudioDevice::channelsOf(SourceId source) const {
  std::vector<int> owned;
  const Source* state = sources_.find(source);
  if (!state) return owned;
  if (ownedBy(state->mainChannel, source)) owned.push_back(state->mainChannel);
  // Numbers of finished one-shots stay in this list until their channel is reused, so they are
  // filtered out here.
  for (int channel : state->oneShotChannels) {
    if (ownedBy(channel, source)) owned.push_back(channel);
  }
  return owned;
}

int MixerAudioDevice::mixVolume(int channel) const {
  if (!listenerEnabled()) return 0;
  // A source at 0.5 with a one-shot scale of 0.5 gives 0.25, which is 32 of MIX_MAX_VOLUME's 128.
  const float level = volume(channels_[channel].owner) * channels_[channel].scale;
  return static_cast<int>(std::lround(level * MIX_MAX_VOLUME));
}

// Returns a channel already marked with its owner and scale, or -1 when none can be had. The
// caller must start it next, because it counts as free until something plays on it.
int MixerAudioDevice::acquireChannel(SourceId owner, float scale) {
  auto isFree = [](int channel) { return Mix_Playing(channel) == 0; };
  int channel = 0;
  while (channel < mixerChannels() && !isFree(channel)) ++channel;
  if (channel == mixerChannels()) {
    // From 32 channels with a limit of 128 the pool grows to 64, then 128, and after that clips
    // are dropped. The search stopped one past the old end, which is the first new channel.
    const int grown = std::min(mixerChannels() * 2, options_.maxChannels);
    if (grown == mixerChannels()) {
      log::warningf("audio: all {} mixer channels are busy, a clip is dropped", mixerChannels());
      return -1;
    }
    // The table must match SDL_mixer's channel count. Its resamplers sit behind unique_ptr, so the
    // addresses held by running effects survive the move.
    channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(grown)));
    log::infof("audio: grew to {} mixer channels", mixerChannels());
  }
  unlinkFromOwner(channel);
  channels_[channel].owner = owner;
  channels_[channel].scale = scale;
  return channel;
}

// A finished channel is reused by whoever needs one; its former owner must forget it, or a
// one-shot landing on the old main channel would pass for the main clip.
void MixerAudioDevice::unlinkFromOwner(int channel) {
  const SourceId previous = channels_[channel].owner;
  channels_[channel].owner = {};
  sources_.forEach([&](SourceId id, Source& state) {
    if (id != previous) return;
    if (state.mainChannel == channel) state.mainChannel = -1;
    std::erase(state.oneShotChannels, channel);
  });
}

// Expects a channel from acquireChannel(). On failure it clears the owner again and returns false,
// so the caller must not record the channel.
bool MixerAudioDevice::startChannel(int channel, const Clip& clip, bool loop, bool pitched) {
  const SourceId owner = channels_[channel].owner;
  const bool startPaused = silenced() || sourcePaused(owner);
  // A paused start is silent until the pause takes hold, since SDL_mixer cannot start paused.
  Mix_Volume(channel, startPaused ? 0 : mixVolume(channel));
  // Resamplers stay with the channel and remember the last pitch, so a one-shot has to reset what
  // an earlier main clip left behind.
  if (!pitched) {
    channels_[channel].resampler->setPitch(1.0f);
    channels_[channel].streamer->setPitch(1.0f);
  }
  bool played = false;
  if (clip.chunk) {  // decoded by SDL_mixer, in the device's format
    if (pitched) {
      PitchResampler& resampler = *channels_[channel].resampler;
      resampler.start(
          std::span(reinterpret_cast<const std::int16_t*>(clip.chunk->abuf), clip.chunk->alen / 2),
          outputChannels_, loop);
      // Registered before playback so the first buffer already passes through it. SDL_mixer drops
      // a channel's effects when it finishes, so each start registers anew.
      Mix_RegisterEffect(channel, pitchEffect, nullptr, &resampler);
    }
    played = Mix_PlayChannel(channel, clip.chunk, loop ? -1 : 0) >= 0;
  } else {
    // The effect writes the clip over a loop of silence; one that does not loop is cut at its
    // natural length, whatever its pitch.
    if (!(clip.stream.empty() ? startPcm(channel, clip, loop) : startStream(channel, clip, loop))) {
      return false;
    }
    // Rounded up so the tail is not cut: 1.2345 s becomes 1235 ms. For a looping clip, -1 means no
    // time limit.
    const int ms = loop ? -1 : static_cast<int>(std::ceil(clip.seconds * 1000.0));
    played = Mix_PlayChannelTimed(channel, silenceChunk_, -1, ms) >= 0;
  }
  if (!played) {
    log::errorf("audio: mixer channel {} refused a clip: {}", channel, Mix_GetError());
    // Otherwise the effect would stay on the channel and run over the next clip played there.
    Mix_UnregisterAllEffects(channel);
    channels_[channel].owner = {};
    return false;
  }
  if (startPaused) {
    // A pause only takes hold on a channel that is playing, so it follows the start. The real
    // volume is then restored, ready for the resume.
    Mix_Pause(channel);
    Mix_Volume(channel, mixVolume(channel));
  }
  return true;
}

// The samples reach the output through the effect, so without the silent chunk to carry it nothing
// can play and the channel is given back.
bool MixerAudioDevice::startPcm(int channel, const Clip& clip, bool loop) {
  if (!silenceChunk_) {
    channels_[channel].owner = {};
    return false;
  }
  PitchResampler& resampler = *channels_[channel].resampler;
  resampler.start(clip.pcm, clip.pcmChannels, loop, outputChannels_);
  Mix_RegisterEffect(channel, pitchEffect, nullptr, &resampler);
  return true;
}

bool MixerAudioDevice::startStream(int channel, const Clip& clip, bool loop) {
  // Each play opens the file anew and so has its own read position; one clip can stream on two
  // channels at once.
  std::unique_ptr<OggStream> stream = OggStream::open(clip.stream);
  if (!stream || !silenceChunk_) {
    log::errorf("audio: cannot stream '{}'", clip.stream.string());
    channels_[channel].owner = {};
    return false;
  }
  StreamResampler& streamer = *channels_[channel].streamer;
  streamer.start(std::move(stream), loop);
  Mix_RegisterEffect(channel, streamEffect, nullptr, &streamer);
  return true;
}

// Clearing the owner means unlinkFromOwner() can no longer trace the channel to its source, so
// play() and stop() reset the source's own channel numbers themselves.
void MixerAudioDevice::haltChannel(int channel) {
  Mix_HaltChannel(channel);
  channels_[channel].owner = {};
}

void MixerAudioDevice::applyVolume(SourceId source) {
  // Set per channel because each one-shot has its own scale on top of the source's volume.
  for (int channel : channelsOf(source)) Mix_Volume(channel, mixVolume(channel));
}

}  // namespace qv::audio
