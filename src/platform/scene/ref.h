#pragma once
// Ref<T>: a handle to a node or component that may outlive it.
// isSet(): the handle was given an object (it may have died since).
// alive(): the object still exists. Using a dead handle throws DeadReferenceError naming it.

#include <memory>
#include <string>

#include "platform/scene/object.h"

namespace qv::scene {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* object)  // NOLINT(google-explicit-constructor): handles are taken from plain pointers
      : block_(object ? object->livenessBlock() : nullptr), ptr_(object) {}
  Ref(T& object) : Ref(&object) {}  // NOLINT(google-explicit-constructor)

  template <class U>
  Ref(const Ref<U>& other)  // NOLINT(google-explicit-constructor): upcast
      : block_(other.block()), ptr_(other.rawPointer()) {}

  [[nodiscard]] bool isSet() const { return block_ != nullptr; }
  [[nodiscard]] bool alive() const { return block_ && block_->object != nullptr; }

  [[nodiscard]] T* get() const {
    if (!block_) throw DeadReferenceError("use of an empty reference");
    if (!block_->object) throw DeadReferenceError("use of a destroyed " + block_->description);
    return ptr_;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  [[nodiscard]] T* getIfAlive() const { return alive() ? ptr_ : nullptr; }

  void reset() {
    block_.reset();
    ptr_ = nullptr;
  }

  // What a dead handle pointed at, for messages.
  [[nodiscard]] std::string describe() const {
    if (!block_) return "nothing";
    if (block_->object) return static_cast<const Object*>(ptr_)->describe();
    return "destroyed " + block_->description;
  }

  // Identity, not liveness: two handles to one (possibly dead) object are equal.
  friend bool operator==(const Ref& a, const Ref& b) { return a.block_ == b.block_; }

  [[nodiscard]] const std::shared_ptr<LivenessBlock>& block() const { return block_; }
  [[nodiscard]] T* rawPointer() const { return ptr_; }

 private:
  std::shared_ptr<LivenessBlock> block_;
  T* ptr_ = nullptr;
};

// Downcast that keeps the handle's block; empty if the object is not a U.
template <class U, class T>
Ref<U> refCast(const Ref<T>& r) {
  if (!r.alive()) return {};
  return Ref<U>(dynamic_cast<U*>(r.rawPointer()));
}

}  // namespace qv::scene
