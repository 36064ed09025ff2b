#pragma once
// Singleton<T>: the component base of the game's one-per-process components (the game
// controller). T derives from Singleton<T>.
//
// - Instance() creates a T on the holder node of SingletonManager when none was ever made.
// - Every T that is constructed becomes the instance, however it was made (also one that a
//   scene brings along): the most recent one wins.
// - The test is for a reference, not for a live one: once an instance has been destroyed it
//   still counts, so no new one is made. Instance() then throws DeadReferenceError naming the
//   destroyed component, exactly as any use of a dead handle does.
//
// Main thread only.

#include <functional>
#include <memory>
#include <utility>

#include "core/process_statics.h"
#include "core/singleton_manager.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/scene/object.h"
#include "platform/time/sequence.h"

namespace quorvale {

// A timed sequence that runs `work` to its end and then calls `then` once. Not a template: a
// coroutine in a template trips clang 14's debug-info emitter.
qv::time::Sequence runSequenceThen(qv::time::Sequence work, std::function<void()> then);

template <class T>
class Singleton : public qv::scene::Component {
 public:
  static T& Instance() {
    if (!liveness_) SingletonManager::holder().template addComponent<T>();
    if (liveness_->object == nullptr) {
      throw qv::scene::DeadReferenceError("use of a destroyed " + liveness_->description);
    }
    // The constructor ran to its end by now, so the base really is part of a T.
    return static_cast<T&>(*instance_);
  }

  // Makes sure an instance exists.
  static void CreateInstance() { (void)Instance(); }

  // Runs `work` as a timed sequence of the instance and then calls `then` once.
  static void StartSequenceThen(qv::time::Sequence work, std::function<void()> then) {
    Instance().startSequence(runSequenceThen(std::move(work), std::move(then)));
  }

  // Test-only (see process_statics.h): forgets the instance.
  static void resetForTests() {
    liveness_.reset();
    instance_ = nullptr;
  }

 protected:
  Singleton() {
    // The derived part is not built yet, so only the base pointer and the liveness block are
    // kept; Instance() turns them into a T once construction is over.
    liveness_ = livenessBlock();
    instance_ = this;
    registerStaticsReset(&Singleton::resetForTests);
  }

 private:
  static inline std::shared_ptr<qv::scene::LivenessBlock> liveness_;
  static inline Singleton* instance_ = nullptr;
};

}  // namespace quorvale
