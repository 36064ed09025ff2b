/*
 * Loads a folder of clips and decides when sound may be heard, from a listener count and two pause
 * flags. The setters change one of these and call the backend's hook only when the combined answer
 * flips. A backend can therefore treat each hook as a real change and reread listenerEnabled() or
 * silenced().
 */
#include "platform/audio/audio_device.h"

#include "platform/audio/ogg_reader.h"
#include "platform/log/log.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace qv::audio {

std::size_t AudioDevice::loadClipsFromDir(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::directory_iterator it(dir, ec);
  if (ec) {
    log::errorf("audio: cannot list clip folder '{}': {}", dir.string(), ec.message());
    return 0;
  }
  std::vector<std::filesystem::path> files;
  for (const auto& entry : it) {
    if (isClipFile(entry.path()) && !entry.is_directory(ec)) files.push_back(entry.path());
  }
  // Directory order is unspecified, so sorting settles which file wins a shared stem: a.ogg comes
  // before a.wav and supplies the clip, while the second still counts as loaded.
  std::sort(files.begin(), files.end());
  std::size_t loaded = 0;
  for (const auto& file : files) {
    if (loadClip(file.stem().string(), file).valid()) ++loaded;
  }
  log::infof("audio: loaded {} of {} clips from '{}'", loaded, files.size(), dir.string());
  return loaded;
}

bool AudioDevice::isAudible(SourceId source) const {
  return isPlaying(source) && !sourcePaused(source) && !silenced() && listenerEnabled() &&
         volume(source) > 0.0f;
}

void AudioDevice::addListener() {
  ++listeners_;
  if (listeners_ == 1) onListenerChanged();
}

void AudioDevice::removeListener() {
  if (listeners_ == 0) {
    log::warning("audio: removeListener without a matching addListener");
    return;
  }
  --listeners_;
  if (listeners_ == 0) onListenerChanged();
}

void AudioDevice::setListenerEnabled(bool enabled) {
  const bool before = listenerEnabled();
  // Enabling leaves a count of 3 at 3 and lifts 0 to 1.
  listeners_ = enabled ? std::max(listeners_, 1) : 0;
  if (before != listenerEnabled()) onListenerChanged();
}

void AudioDevice::setGlobalPause(bool paused) {
  if (paused == globalPaused_) return;
  // During a hold, pausing leaves silenced() true before and after, so no hook runs.
  const bool before = silenced();
  globalPaused_ = paused;
  if (silenced() != before) onGlobalPauseChanged();
}

void AudioDevice::setHeld(bool held) {
  if (held == held_) return;
  const bool before = silenced();
  held_ = held;
  if (silenced() != before) onGlobalPauseChanged();
}

}  // namespace qv::audio
