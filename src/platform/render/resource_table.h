#pragma once
// Slots for renderer resources, addressed by the small ids handed to the game. A freed slot is
// reused, so a game that loads scene after scene for hours keeps a table the size of its largest
// scene; but every id carries its slot's generation, so a stale id finds nothing instead of
// someone else's mesh. A slot whose generations run out is retired rather than wrapped.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/render/handles.h"

namespace qv::render {

template <typename Id, typename T>
class ResourceTable {
 public:
  // An id's low bits are its slot plus one, the high bits the slot's generation.
  static constexpr unsigned kSlotBits = 20;
  static constexpr std::uint32_t kMaxSlots = (1u << kSlotBits) - 1;
  static constexpr std::uint32_t kGenerations = 1u << (32 - kSlotBits);

  Id add(T value) {
    std::uint32_t index = 0;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      if (slots_.size() >= kMaxSlots) return Id{};
      index = static_cast<std::uint32_t>(slots_.size());
      slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.value.emplace(std::move(value));
    ++live_;
    return Id{(slot.generation << kSlotBits) | (index + 1)};
  }

  [[nodiscard]] T* find(Id id) {
    Slot* slot = slotOf(id);
    return slot ? &*slot->value : nullptr;
  }
  [[nodiscard]] const T* find(Id id) const {
    return const_cast<ResourceTable*>(this)->find(id);  // NOLINT: same lookup, const view
  }

  // Hands the value back so the owner can release what it holds; nothing for unknown ids.
  std::optional<T> remove(Id id) {
    Slot* slot = slotOf(id);
    if (slot == nullptr) return std::nullopt;
    std::optional<T> out(std::move(slot->value));
    slot->value.reset();
    --live_;
    if (++slot->generation < kGenerations) free_.push_back((id.value & kMaxSlots) - 1);
    return out;
  }

  [[nodiscard]] std::size_t size() const { return live_; }
  // Slots held, live or free: what the table costs, however many resources came and went.
  [[nodiscard]] std::size_t capacity() const { return slots_.size(); }

  template <typename F>
  void forEach(F&& f) {
    for (auto& slot : slots_) {
      if (slot.value) f(*slot.value);
    }
  }

  void clear() {
    slots_.clear();
    free_.clear();
    live_ = 0;
  }

 private:
  struct Slot {
    std::optional<T> value;
    std::uint32_t generation = 0;
  };

  Slot* slotOf(Id id) {
    const std::uint32_t index = (id.value & kMaxSlots);
    if (!id.valid() || index == 0 || index > slots_.size()) return nullptr;
    Slot& slot = slots_[index - 1];
    if (!slot.value || slot.generation != (id.value >> kSlotBits)) return nullptr;
    return &slot;
  }

  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  std::size_t live_ = 0;
};

}  // namespace qv::render
