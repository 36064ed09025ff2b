#pragma once
// Base of every scene object (nodes and components) and the liveness block that handles share.
// A handle keeps the block, never the object: when the object goes, the block stays behind
// with a description, so a dead handle can say what it pointed at.

#include <memory>
#include <stdexcept>
#include <string>

namespace qv::scene {

struct LivenessBlock {
  const void* object = nullptr;  // null once the object is destroyed
  std::string description;       // "component Sound_Controller on /Audio"
};

class DeadReferenceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Object {
 public:
  Object() : liveness_(std::make_shared<LivenessBlock>()) { liveness_->object = this; }
  virtual ~Object() {
    // Derived classes mark themselves first (with a full description); this is the fallback.
    if (liveness_->object != nullptr) {
      liveness_->description = "object";
      liveness_->object = nullptr;
    }
  }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  [[nodiscard]] const std::shared_ptr<LivenessBlock>& livenessBlock() const { return liveness_; }
  [[nodiscard]] virtual std::string describe() const = 0;

 protected:
  // Called when destruction is carried out: from here on every handle tests absent.
  // Must run while the derived object is intact (describe() is virtual).
  void markDestroyed() {
    if (liveness_->object == nullptr) return;
    liveness_->description = describe();
    liveness_->object = nullptr;
  }

 private:
  std::shared_ptr<LivenessBlock> liveness_;
};

}  // namespace qv::scene
