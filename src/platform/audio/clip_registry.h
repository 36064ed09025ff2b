/*
 * Keeps clips in a vector, with a map from name to id beside it. An id is the clip's position plus
 * one, and clips are never removed, so ids stay good for the registry's life. Pointers from get()
 * last only until the next add(), which may move the vector.
 */
#pragma once
// Clip names and ids shared by the backends. `Clip` carries whatever the backend keeps per clip.

#include "platform/audio/audio_ids.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qv::audio {

template <typename Clip>
class ClipRegistry {
 public:
  ClipId add(std::string name, Clip clip) {
    clips_.push_back(Entry{name, std::move(clip)});
    const ClipId id{static_cast<std::uint32_t>(clips_.size())};
    // A repeated name keeps its first id in the map although the new clip is stored too, so
    // callers check find() beforehand.
    byName_.emplace(std::move(name), id);
    return id;
  }

  [[nodiscard]] ClipId find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? ClipId{} : it->second;
  }

  [[nodiscard]] const Clip* get(ClipId id) const {
    return contains(id) ? &clips_[id.value - 1].clip : nullptr;
  }

  [[nodiscard]] std::string name(ClipId id) const {
    return contains(id) ? clips_[id.value - 1].name : std::string{};
  }

  template <typename Fn>
  void forEach(Fn&& fn) {
    for (auto& entry : clips_) fn(entry.clip);
  }
  template <typename Fn>
  void forEachNamed(Fn&& fn) {
    for (auto& entry : clips_) fn(std::string_view(entry.name), entry.clip);
  }

 private:
  struct Entry {
    std::string name;
    Clip clip;
  };
  // With 3 clips, ids 1 to 3 pass; 0 would index before the start.
  [[nodiscard]] bool contains(ClipId id) const { return id.valid() && id.value <= clips_.size(); }

  std::vector<Entry> clips_;
  std::map<std::string, ClipId, std::less<>> byName_;
};

}  // namespace qv::audio
