/*
 * Builds the plan's box-shaped parts in layers: flatBox makes the drawn box, solidBox adds a
 * collider of the same size to it, and paint flattens it to 2 cm and makes it unlit.
 */
#include "levelgen/scene_part.h"

namespace qv::levelgen {

Part flatBox(std::string name, glm::vec3 centre, glm::vec3 size, std::string color,
             std::string texture, float yaw) {
  Part p;
  p.name = std::move(name);
  p.position = centre;
  p.yaw = yaw;
  MeshLook m;
  m.size = size;
  m.color = std::move(color);
  m.texture = std::move(texture);
  // An untextured box keeps the default scale, which the scene writer leaves out anyway.
  if (!m.texture.empty()) m.textureScale = 0.25f;
  p.mesh = m;
  return p;
}

Part solidBox(std::string name, glm::vec3 centre, glm::vec3 size, std::string color,
              std::string texture, float yaw) {
  Part p = flatBox(std::move(name), centre, size, std::move(color), std::move(texture), yaw);
  HitShape c;
  c.size = size;
  p.collider = c;
  return p;
}

Part paint(std::string name, glm::vec3 centre, glm::vec2 size, float yaw, std::string color) {
  Part p = flatBox(std::move(name), centre, {size.x, 0.02f, size.y}, std::move(color), "", yaw);
  p.mesh->unlit = true;
  return p;
}

}  // namespace qv::levelgen
