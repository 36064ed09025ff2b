#pragma once
// Timed sequences: C++20 coroutines driven by the frame loop.
//
//   qv::time::Sequence Panel::clickSequence(std::string name) {
//     playClick();
//     co_await qv::time::wait(0.1f);      // game time: does not end while the time scale is 0
//     act(name);
//   }
//
// A sequence runs synchronously up to its first wait when started; it may await another
// Sequence, which then runs as its child. The SequenceRunner owns running sequences.

#include <exception>
#include <utility>
#include "platform/time/coroutine.h"

namespace qv::time {

struct WaitState {
  enum class Kind { none, seconds, endOfFrame, nextFrame };
  Kind kind = Kind::none;
  double until = 0.0;  // game time, for Kind::seconds
};

// State shared by a top-level sequence and every child it awaits.
struct SequenceRoot {
  std::coroutine_handle<> leaf;  // innermost suspended coroutine, resumed next
  WaitState wait;
  double now = 0.0;  // game time when the root was last resumed or started
  bool finished = false;
};

class [[nodiscard]] Sequence {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    SequenceRoot* root = nullptr;
    std::coroutine_handle<> continuation;
    std::exception_ptr error;

    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Sequence& operator=(Sequence&& other) noexcept;
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence();

  [[nodiscard]] bool valid() const { return static_cast<bool>(handle_); }
  [[nodiscard]] Handle handle() const { return handle_; }

  // Awaiting a sequence from another one runs it to its end as a child.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const;

 private:
  Handle handle_;
};

struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitNextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Waits `seconds` of game time; even 0 waits until the next frame's check.
inline WaitSeconds wait(float seconds) {
  return WaitSeconds{seconds};
}
// Resumes after the frame has been drawn.
inline WaitEndOfFrame endOfFrame() {
  return {};
}
// Resumes in the next frame's sequence step.
inline WaitNextFrame nextFrame() {
  return {};
}

}  // namespace qv::time
