/*
 * Awaits the work, then calls the callback unless it is empty.
 */
#include <functional>
#include <utility>

#include "core/singleton.h"

namespace quorvale {

qv::time::Sequence runSequenceThen(qv::time::Sequence work, std::function<void()> then) {
  co_await work;
  if (then) then();
}

}  // namespace quorvale
