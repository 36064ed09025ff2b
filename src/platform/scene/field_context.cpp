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
  // Resolutions may not add more; take the list so a nested defer cannot invalidate it.
  auto pending = std::move(deferred_);
  deferred_.clear();
  for (auto& d : pending) {
    file_ = d.file;
    pointer_ = d.pointer;
    owner_ = d.owner;
    d.resolve(*this);
  }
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
