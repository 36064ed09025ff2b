#pragma once
// Source bookkeeping shared by the backends: ids are never reused, so a stale id held by a
// destroyed scene component cannot reach a newer source.

#include "platform/audio/audio_ids.h"
#include "platform/log/log.h"

#include <cstdint>
#include <map>
#include <string_view>

namespace qv::audio {

template <typename State>
class SourceRegistry {
 public:
  SourceId create() {
    const SourceId id{next_++};
    states_.emplace(id.value, State{});
    return id;
  }

  bool erase(SourceId id) { return states_.erase(id.value) > 0; }

  // For commands: an unknown id is a caller bug worth a line in the log.
  State* find(SourceId id, std::string_view action) {
    auto it = states_.find(id.value);
    if (it != states_.end()) return &it->second;
    log::warningf("audio: {} on unknown source {}", action, id.value);
    return nullptr;
  }

  // For queries: an unknown id simply has nothing playing.
  const State* find(SourceId id) const {
    auto it = states_.find(id.value);
    return it == states_.end() ? nullptr : &it->second;
  }

  template <typename Fn>
  void forEach(Fn&& fn) {
    for (auto& [value, state] : states_) fn(SourceId{value}, state);
  }
  template <typename Fn>
  void forEach(Fn&& fn) const {
    for (const auto& [value, state] : states_) fn(SourceId{value}, state);
  }

 private:
  std::uint32_t next_ = 1;
  std::map<std::uint32_t, State> states_;
};

}  // namespace qv::audio
