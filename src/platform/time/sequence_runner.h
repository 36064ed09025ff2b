#pragma once
// Owns the running timed sequences, each tagged with its owner (a component's id).
// Stopping an owner's sequences while one of them is executing is deferred until it suspends,
// so a sequence may hide or destroy its own node.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "platform/time/sequence.h"

namespace qv::time {

class SequenceRunner {
 public:
  using OwnerId = std::uint64_t;
  using ErrorHandler = std::function<void(OwnerId, std::exception_ptr)>;

  SequenceRunner() = default;
  SequenceRunner(const SequenceRunner&) = delete;
  SequenceRunner& operator=(const SequenceRunner&) = delete;
  ~SequenceRunner();

  // Runs `sequence` at once up to its first wait; keeps it if it did not finish.
  void start(OwnerId owner, Sequence sequence, double now);
  void stopOwner(OwnerId owner);
  void stopAll();

  // Resumes sequences whose game-time wait has ended and those waiting for the next frame.
  void resumeDue(double now);
  // Resumes sequences waiting for the end of the frame.
  void resumeEndOfFrame(double now);

  [[nodiscard]] std::size_t runningCount() const;
  [[nodiscard]] std::size_t runningCount(OwnerId owner) const;

  // Called with the exception of a sequence that failed; the sequence is dropped.
  void setErrorHandler(ErrorHandler handler) { onError_ = std::move(handler); }

 private:
  struct Entry {
    OwnerId owner = 0;
    Sequence sequence;
    std::unique_ptr<SequenceRoot> root;
    bool cancelled = false;
  };

  void resumeEntry(Entry& entry, double now);
  void resumeMatching(double now, bool endOfFrame);
  void sweep();

  std::vector<std::unique_ptr<Entry>> entries_;
  int resumingDepth_ = 0;
  ErrorHandler onError_;
};

}  // namespace qv::time
