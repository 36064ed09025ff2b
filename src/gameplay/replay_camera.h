#pragma once
// The replay director's camera as plain math: the chase view while the car drives, then
// straight down over the bay for the replay's last seconds, with a smooth blend between them.

#include <glm/vec3.hpp>

#include "platform/vehicle/chase_camera.h"

namespace quorvale {

struct DirectorTiming {
  float topDownSeconds = 3.0f;  // the replay's last seconds are seen from above
  float blendSeconds = 1.2f;    // the move from the chase view up to there
};

// 0 for the chase view, 1 for top-down, eased in between, by the seconds the replay has left.
float topDownShare(float secondsLeft, const DirectorTiming& timing);

// A camera `height` over `spot` looking straight down, the top of the picture toward `ahead`
// (flattened; any way when it points up or down).
qv::vehicle::CameraPose overhead(const glm::vec3& spot, float height, const glm::vec3& ahead);

// `share` 0 is `from`, 1 is `to`: positions and looked-at points in a line, turned the short way.
qv::vehicle::CameraPose blendPoses(const qv::vehicle::CameraPose& from,
                                   const qv::vehicle::CameraPose& to, float share);

}  // namespace quorvale
