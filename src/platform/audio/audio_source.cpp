/*
 * Connects scene components to the world's audio device. A source asks for its device handle on
 * first need and keeps it with the device that issued it, so later calls and the final
 * destroySource() reach the same device. Without a device the calls fall through and do nothing.
 */
#include "platform/audio/audio_source.h"

#include "platform/log/log.h"
#include "platform/scene/node.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"

namespace qv::audio {

// Covers a component that goes away without onDestroyed(); after that call both members are
// cleared, so the handle is not destroyed twice.
AudioSource::~AudioSource() {
  if (owner_ && source_.valid()) owner_->destroySource(source_);
}

AudioDevice* AudioSource::device() const {
  if (!attached() || !node().world()) return nullptr;
  return node().world()->service<AudioDevice>();
}

SourceId AudioSource::ensureSource() {
  if (source_.valid()) return source_;
  owner_ = device();
  if (!owner_) return {};
  source_ = owner_->createSource();
  // A volume set before the handle existed lives only in the field, so it is passed on here.
  owner_->setVolume(source_, volume);
  return source_;
}

// Looks in owner_, so callers run ensureSource() first. An empty reference gives an invalid id
// without a warning.
ClipId AudioSource::clipId(const ClipRef& ref) const {
  if (ref.empty() || !owner_) return {};
  const ClipId id = owner_->findClip(ref.name);
  if (!id.valid()) log::warningf("{}: no audio clip named {}", describe(), ref.name);
  return id;
}

void AudioSource::Play() {
  if (!ensureSource().valid()) return;
  owner_->play(source_, clipId(clip), loop, volume);
}

void AudioSource::Stop() {
  if (source_.valid() && owner_) owner_->stop(source_);
}

void AudioSource::PlayOneShot(const ClipRef& oneShot, float volumeScale) {
  if (!ensureSource().valid()) return;
  owner_->playOneShot(source_, clipId(oneShot), volumeScale);
}

bool AudioSource::isPlaying() const {
  return source_.valid() && owner_ && owner_->isPlaying(source_);
}

void AudioSource::setVolume(float v) {
  volume = v;
  if (source_.valid() && owner_) owner_->setVolume(source_, v);
}

void AudioSource::setPitch(float pitch) {
  // Pitch has no field here to keep it, so the handle is created at once to hold it.
  if (ensureSource().valid()) owner_->setPitch(source_, pitch);
}

void AudioSource::onCreated() {
  ensureSource();
  if (playOnAwake) Play();
}

void AudioSource::onDestroyed() {
  if (owner_ && source_.valid()) owner_->destroySource(source_);
  source_ = {};
  owner_ = nullptr;
}

void AudioListener::onEnabled() {
  // Remembers which device was counted, so onDisabled() lowers the count on that same one.
  counted_ = node().world() ? node().world()->service<AudioDevice>() : nullptr;
  if (counted_) counted_->addListener();
}

void AudioListener::onDisabled() {
  if (counted_) counted_->removeListener();
  counted_ = nullptr;
}

void registerAudioComponents(scene::TypeRegistry& registry) {
  registry.add<AudioSource>("AudioSource")
      .field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .operation("Play", &AudioSource::Play)
      .operation("Stop", &AudioSource::Stop);
  registry.add<AudioListener>("AudioListener");
}

}  // namespace qv::audio
