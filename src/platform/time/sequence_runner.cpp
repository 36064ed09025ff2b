/*
 * Drives sequences from start to removal. start() runs a sequence to its first wait, and the
 * resume passes then continue those whose recorded wait is due. Stopping marks entries as
 * cancelled, and sweep() later erases them together with the finished ones. Entries and their
 * roots live on the heap, so their addresses hold while entries_ grows.
 */
#include "platform/time/sequence_runner.h"

#include <algorithm>

namespace qv::time {

SequenceRunner::~SequenceRunner() {
  entries_.clear();
}

void SequenceRunner::start(OwnerId owner, Sequence sequence, double now) {
  if (!sequence.valid()) return;
  auto entry = std::make_unique<Entry>();
  entry->owner = owner;
  entry->root = std::make_unique<SequenceRoot>();
  entry->sequence = std::move(sequence);
  // The root must be linked before the first resume, since waits and child sequences reach it
  // through the promise.
  entry->sequence.handle().promise().root = entry->root.get();
  entry->root->leaf = entry->sequence.handle();
  // The sequence may start others as it runs and so reallocate entries_; this reference is to the
  // Entry itself and stays valid.
  Entry& ref = *entry;
  entries_.push_back(std::move(entry));
  resumeEntry(ref, now);
  sweep();
}

void SequenceRunner::resumeEntry(Entry& entry, double now) {
  if (entry.cancelled || entry.root->finished) return;
  entry.root->now = now;
  // Cleared before resuming, because the sequence writes its next wait during resume().
  entry.root->wait = {};
  // A depth rather than a flag: a running sequence may call start(), which resumes another inside
  // it.
  ++resumingDepth_;
  entry.root->leaf.resume();
  --resumingDepth_;
  if (!entry.root->finished) return;
  // Holds what escaped the top-level sequence; a child's exception that its parent caught does not
  // show up here.
  if (auto error = entry.sequence.handle().promise().error) {
    if (onError_) onError_(entry.owner, error);
  }
}

void SequenceRunner::stopOwner(OwnerId owner) {
  for (auto& entry : entries_) {
    // A sequence that stops its own owner still runs on to its next suspension, but is not resumed
    // after that.
    if (entry->owner == owner) entry->cancelled = true;
  }
  sweep();
}

void SequenceRunner::stopAll() {
  for (auto& entry : entries_) entry->cancelled = true;
  sweep();
}

void SequenceRunner::resumeMatching(double now, bool endOfFrame) {
  // Entries started during this pass are appended and wait for the next pass.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Entry& entry = *entries_[i];
    if (entry.cancelled || entry.root->finished) continue;
    const WaitState& w = entry.root->wait;
    // A timed wait ends in the first pass at or after its time, so it can overrun by part of a
    // frame.
    const bool due = endOfFrame ? w.kind == WaitState::Kind::endOfFrame
                                : (w.kind == WaitState::Kind::nextFrame ||
                                   (w.kind == WaitState::Kind::seconds && now >= w.until));
    if (due) resumeEntry(entry, now);
  }
  sweep();
}

void SequenceRunner::resumeDue(double now) {
  resumeMatching(now, false);
}
void SequenceRunner::resumeEndOfFrame(double now) {
  resumeMatching(now, true);
}

void SequenceRunner::sweep() {
  // Frames are destroyed only when no sequence is executing: one of them may be the caller.
  if (resumingDepth_ > 0) return;
  std::erase_if(entries_, [](const auto& e) { return e->cancelled || e->root->finished; });
}

std::size_t SequenceRunner::runningCount() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(),
                    [](const auto& e) { return !e->cancelled && !e->root->finished; }));
}

std::size_t SequenceRunner::runningCount(OwnerId owner) const {
  return static_cast<std::size_t>(std::count_if(
      entries_.begin(), entries_.end(),
      [&](const auto& e) { return e->owner == owner && !e->cancelled && !e->root->finished; }));
}

}  // namespace qv::time
