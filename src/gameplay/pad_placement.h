#pragma once
// Where the driving pad's controls sit, as the pad has always measured it: a point on the
// screen-space canvas in canvas units from its bottom-left corner, y up, z 0. So (160, 105, 0)
// is near the bottom-left corner on every window shape.
//
// A control outside a canvas (or in a world without a UI system) is measured and moved by its
// node's own world position instead.

#include <glm/vec3.hpp>

namespace qv::scene {
class Node;
class World;
}  // namespace qv::scene

namespace quorvale {

// The pivot point of the control's layout rect.
glm::vec3 padPoint(const qv::scene::Node& node, const qv::scene::World& world);

// Shifts the control's layout offset so that its pivot lands on `point` (z is ignored on a
// canvas).
void movePadNode(qv::scene::Node& node, const glm::vec3& point, const qv::scene::World& world);

}  // namespace quorvale
