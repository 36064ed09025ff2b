/*
 * Passes control between a sequence, its children and whoever resumes them, by keeping root->leaf
 * on the coroutine to resume next. Awaiting a child moves leaf down to it, and the child's end
 * moves leaf back to the parent. The wait types record their condition in root->wait and suspend
 * the whole chain. They read root unchecked, so it must be set before the first resume.
 */
#include "platform/time/sequence.h"

namespace qv::time {

std::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  if (p.continuation) {
    p.root->leaf = p.continuation;
    return p.continuation;
  }
  // With no parent this is the top-level sequence, and the no-op handle returns control to the
  // caller of resume().
  if (p.root) p.root->finished = true;
  return std::noop_coroutine();
}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Sequence::~Sequence() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Sequence::await_suspend(Handle parent) noexcept {
  promise_type& child = handle_.promise();
  child.root = parent.promise().root;
  child.continuation = parent;
  child.root->leaf = handle_;
  return handle_;
}

void Sequence::await_resume() const {
  // A child's exception surfaces in its parent at the co_await, where it can be caught.
  if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
}

void WaitSeconds::await_suspend(Sequence::Handle h) const noexcept {
  SequenceRoot* root = h.promise().root;
  root->leaf = h;
  // Counts from the time of the last resume: wait(0.5f) at now = 2.0 falls due at 2.5.
  root->wait = {WaitState::Kind::seconds, root->now + static_cast<double>(seconds)};
}

void WaitEndOfFrame::await_suspend(Sequence::Handle h) const noexcept {
  SequenceRoot* root = h.promise().root;
  root->leaf = h;
  root->wait = {WaitState::Kind::endOfFrame, 0.0};
}

void WaitNextFrame::await_suspend(Sequence::Handle h) const noexcept {
  SequenceRoot* root = h.promise().root;
  root->leaf = h;
  root->wait = {WaitState::Kind::nextFrame, 0.0};
}

}  // namespace qv::time
