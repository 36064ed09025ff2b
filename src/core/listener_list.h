#pragma once
// A multicast event held in a process-wide field: an immutable ordered sequence of listeners.
//
// Subscribing and unsubscribing never change a stored sequence. Each builds a new one (the
// listener appended, or the last equal listener removed) and swaps it in with a
// compare-and-exchange, retrying from whatever another thread stored in between; so they are
// safe from any thread without a lock. An empty sequence is stored as no sequence at all.
//
// Raising reads the field once and calls that sequence in subscription order on the raising
// thread; a listener that subscribes or unsubscribes meanwhile changes only later raises. An
// exception from a listener stops the calls after it and reaches the raiser. A listener whose
// scene component was destroyed without unsubscribing is skipped with a warning.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "core/atomic_shared_ptr.h"
#include "core/listener.h"
#include "platform/log/log.h"
#include "platform/scene/object.h"

namespace quorvale {

template <class... Args>
class ListenerList {
 public:
  using ListenerType = Listener<Args...>;

  void subscribe(const ListenerType& listener) {
    replace([&](const Snapshot& current) -> std::optional<Snapshot> {
      Snapshot next = current;
      next.entries.push_back({listener.target_, listener.thunk_, listener.liveness_.get()});
      if (listener.liveness_) next.blocks.push_back(listener.liveness_);
      return next;
    });
  }

  // Removes the last listener equal to `listener`; does nothing when there is none.
  void unsubscribe(const ListenerType& listener) {
    replace([&](const Snapshot& current) -> std::optional<Snapshot> {
      const auto& entries = current.entries;
      const auto last = std::find_if(entries.rbegin(), entries.rend(), [&](const Entry& e) {
        return e.target == listener.target_ && e.thunk == listener.thunk_;
      });
      if (last == entries.rend()) return std::nullopt;
      const auto index = std::distance(entries.begin(), std::next(last).base());
      Snapshot next = current;
      if (const auto* block = last->block) {
        next.blocks.erase(std::find_if(next.blocks.begin(), next.blocks.end(),
                                       [&](const auto& b) { return b.get() == block; }));
      }
      next.entries.erase(next.entries.begin() + index);
      return next;
    });
  }

  void raise(Args... args) const {
    const std::shared_ptr<const Snapshot> snapshot = listeners_.load();
    if (!snapshot) return;
    for (const Entry& e : snapshot->entries) {
      if (e.block != nullptr && e.block->object == nullptr) {
        qv::log::warning("event listener skipped: its target, a " + e.block->description +
                         ", was destroyed without unsubscribing");
        continue;
      }
      e.thunk(e.target, args...);
    }
  }

  [[nodiscard]] bool empty() const { return listeners_.load() == nullptr; }
  [[nodiscard]] std::size_t size() const {
    const auto snapshot = listeners_.load();
    return snapshot ? snapshot->entries.size() : 0;
  }

  // Test-only (see process_statics.h): drops every listener.
  void clearForTests() { listeners_.store(nullptr); }

 private:
  // Plain values, so that building the next sequence is a cheap copy.
  struct Entry {
    void* target;
    typename ListenerType::Thunk thunk;
    const qv::scene::LivenessBlock* block;  // kept alive by Snapshot::blocks
  };
  struct Snapshot {
    std::vector<Entry> entries;
    std::vector<std::shared_ptr<qv::scene::LivenessBlock>> blocks;  // of the scene targets
  };

  // `build` makes the new sequence from the current one, or nullopt to leave the field alone.
  template <class Build>
  void replace(Build build) {
    static const Snapshot kNone;
    std::shared_ptr<const Snapshot> current = listeners_.load();
    for (;;) {
      std::optional<Snapshot> next = build(current ? *current : kNone);
      if (!next) return;
      std::shared_ptr<const Snapshot> stored;
      if (!next->entries.empty()) stored = std::make_shared<const Snapshot>(std::move(*next));
      // On failure `current` receives what the other writer stored, and we build again.
      if (listeners_.compare_exchange_weak(current, stored)) return;
    }
  }

  AtomicSharedPtr<const Snapshot> listeners_;
};

}  // namespace quorvale
