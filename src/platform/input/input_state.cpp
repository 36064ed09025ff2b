/*
 * Looks up a pointer by id; the result points into the pointers vector, so changing that vector
 * can invalidate it.
 */
#include "platform/input/input_state.h"

#include <algorithm>

namespace qv::input {

const Pointer* InputState::pointer(PointerId id) const {
  const auto found =
      std::find_if(pointers.begin(), pointers.end(), [id](const Pointer& p) { return p.id == id; });
  return found == pointers.end() ? nullptr : &*found;
}

}  // namespace qv::input
