#pragma once
// Slots for renderer resources, addressed by the small ids handed to the game. Ids are never
// reused, so a stale id finds nothing instead of someone else's mesh.

#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "platform/render/handles.h"

namespace qv::render {

template <typename Id, typename T>
class ResourceTable {
 public:
  Id add(T value) {
    if (slots_.size() >= std::numeric_limits<std::uint32_t>::max() - 1) return Id{};
    slots_.emplace_back(std::move(value));
    ++live_;
    return Id{static_cast<std::uint32_t>(slots_.size())};
  }

  [[nodiscard]] T* find(Id id) {
    if (!id.valid() || id.value > slots_.size()) return nullptr;
    auto& slot = slots_[id.value - 1];
    return slot ? &*slot : nullptr;
  }
  [[nodiscard]] const T* find(Id id) const {
    return const_cast<ResourceTable*>(this)->find(id);  // NOLINT: same lookup, const view
  }

  // Hands the value back so the owner can release what it holds; nothing for unknown ids.
  std::optional<T> remove(Id id) {
    T* value = find(id);
    if (value == nullptr) return std::nullopt;
    std::optional<T> out(std::move(*value));
    slots_[id.value - 1].reset();
    --live_;
    return out;
  }

  [[nodiscard]] std::size_t size() const { return live_; }

  template <typename F>
  void forEach(F&& f) {
    for (auto& slot : slots_) {
      if (slot) f(*slot);
    }
  }

  void clear() {
    slots_.clear();
    live_ = 0;
  }

 private:
  std::vector<std::optional<T>> slots_;
  std::size_t live_ = 0;
};

}  // namespace qv::render
