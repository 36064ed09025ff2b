/*
 * Collects error messages and postponed lookups while scene JSON is decoded. Each message carries
 * the file and the JSON pointer, which Scope objects lengthen and cut back as readers descend.
 * Deferred work stores that position with the owner and gets it back when run, in the order it was
 * added.
 */
#include "platform/scene/field_context.h"

namespace qv::scene {

void FieldContext::error(std::string_view what) const {
  errors_->push_back(file_ + ": " + (pointer_.empty() ? std::string("/") : pointer_) + ": " +
                     std::string(what));
}

void FieldContext::defer(std::function<void(FieldContext&)> resolve) {
  deferred_.push_back({file_, pointer_, owner_, std::move(resolve)});
}

void FieldContext::runDeferred() {
  runDeferred([] { return false; });
}

bool FieldContext::runDeferred(const std::function<bool()>& stop) {
  // Resolutions may not add more; take the list so a nested defer cannot invalidate it.
  if (!runUnderWay_) {
    running_ = std::move(deferred_);
    deferred_.clear();
    nextRunning_ = 0;
    runUnderWay_ = true;
  }
  constexpr std::size_t kStopCheckEvery = 64;  // resolutions between looks at the clock
  for (std::size_t ran = 0; nextRunning_ < running_.size(); ++nextRunning_, ++ran) {
    // Asked after 64, 128 and so on within one call, so a call makes progress before it can stop.
    // The index has not advanced yet, so the next call begins with the resolution left out here.
    if (ran > 0 && ran % kStopCheckEvery == 0 && stop()) return false;
    Deferred& d = running_[nextRunning_];
    file_ = d.file;
    pointer_ = d.pointer;
    owner_ = d.owner;
    d.resolve(*this);
  }
  running_.clear();
  runUnderWay_ = false;
  return true;
}

FieldContext::Scope::Scope(FieldContext& ctx, std::string_view token)
    : ctx_(ctx), saved_(ctx.pointer_.size()) {
  ctx_.pointer_ += '/';
  ctx_.pointer_ += escapePointerToken(token);
}

FieldContext::Scope::Scope(FieldContext& ctx, std::size_t index)
    : ctx_(ctx), saved_(ctx.pointer_.size()) {
  ctx_.pointer_ += '/';
  ctx_.pointer_ += std::to_string(index);
}

std::string escapePointerToken(std::string_view token) {
  std::string out;
  out.reserve(token.size());
  for (char c : token) {
    if (c == '~') {
      out += "~0";
    } else if (c == '/') {
      out += "~1";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace qv::scene
