#include "platform/input/web_motion.h"

#include <emscripten.h>

#include <array>

namespace qv::input {
namespace {

constexpr float kStandardGravity = 9.80665f;

// clang-format off
EM_JS(int, qv_motion_reading, (float* out), {
  const m = globalThis.qvMotion;
  if (!m || !m.fresh) return 0;
  HEAPF32[out >> 2] = m.x;
  HEAPF32[(out >> 2) + 1] = m.y;
  HEAPF32[(out >> 2) + 2] = m.z;
  return 1;
});
// clang-format on

}  // namespace

std::optional<glm::vec3> browserAcceleration() {
  std::array<float, 3> raw{};
  if (qv_motion_reading(raw.data()) == 0) return std::nullopt;
  // The browser's convention is Android's (flat: z = +g), the game's the opposite sign.
  return glm::vec3{raw[0], raw[1], raw[2]} / -kStandardGravity;
}

}  // namespace qv::input
