#pragma once
// Flat layers of ground in a static batch: the lawn under the whole map, the road sheet over
// it, the lot floors over that, paint on top. Drawn near to far as whole batches, the lowest
// and widest layer (whose sphere holds the camera) went first and every layer above painted
// over it again; drawn after everything that stands on them and highest first, each pixel of
// ground is shaded once and the layers below fail the depth test.

#include <cstddef>
#include <vector>

#include "platform/render/static_batch_builder.h"

namespace qv::render {

struct GroupLayer {
  bool floor = false;  // thin for its width: ground, not something standing on it
  float top = 0.0F;    // its highest point, metres
};

// One entry per group of `geometry`, in the same order.
[[nodiscard]] std::vector<GroupLayer> groupLayers(const BatchGeometry& geometry);

struct FloorDraw {
  std::size_t batch = 0;  // the caller's index of the batch
  std::size_t group = 0;  // within that batch
  float top = 0.0F;
  float distance = 0.0F;  // of its batch from the camera, for layers at the same height
};

// Highest first; at one height, near to far.
void orderFloors(std::vector<FloorDraw>& floors);

}  // namespace qv::render
