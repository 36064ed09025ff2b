#pragma once
// A listener of an event hub: a target object together with one of its methods.
//
//   auto l = Listener<std::int32_t>::of<&UIScreens::setScreen>(*this);
//
// Two listeners are equal when they name the same target and the same method, so a subscriber
// that makes a fresh listener to unsubscribe removes the one it subscribed earlier. When the
// target is a scene object, the listener also keeps its liveness block, so that a list can skip
// a listener whose component was destroyed without unsubscribing.

#include <concepts>
#include <memory>

#include "platform/scene/object.h"

namespace quorvale {

template <class... Args>
class ListenerList;

template <class... Args>
class Listener {
 public:
  template <auto Method, class C>
  static Listener of(C& target) {
    Listener l;
    l.target_ = &target;
    l.thunk_ = &call<C, Method>;
    if constexpr (std::derived_from<C, qv::scene::Object>) l.liveness_ = target.livenessBlock();
    return l;
  }

  friend bool operator==(const Listener& a, const Listener& b) {
    return a.target_ == b.target_ && a.thunk_ == b.thunk_;
  }

 private:
  friend class ListenerList<Args...>;
  using Thunk = void (*)(void*, Args...);

  Listener() = default;

  // One function per (class, method): its address identifies the method.
  template <class C, auto Method>
  static void call(void* target, Args... args) {
    (static_cast<C*>(target)->*Method)(args...);
  }

  void* target_ = nullptr;
  Thunk thunk_ = nullptr;
  std::shared_ptr<qv::scene::LivenessBlock> liveness_;  // null for targets outside the scene
};

}  // namespace quorvale
