#pragma once
// What the pieces of a plan turn into before they are written out: a tree of parts, each a
// scene node with at most one mesh and one collider. The scene writer turns parts into nodes;
// the route checks build bare physics bodies from the same parts, so both see one geometry.

#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

namespace qv::levelgen {

struct MeshLook {
  std::string shape = "box";  // a MeshRenderer shape
  glm::vec3 size{1.0f};
  std::string color = "#ffffff";
  std::string texture;  // empty: none
  float textureScale = 1.0f;
  std::string emissive;  // empty: none
  float specular = 0.0f;
  float bevel = 0.0f;      // roundedBox
  int segments = 0;        // cylinder, cone; 0 keeps the renderer's
  float lowHeight = 0.0f;  // ramp
  bool unlit = false;
  bool isStatic = true;
  float skyReflect = 0.0f;  // glass that mirrors the sky
  glm::vec2 drift{0.0f};    // water: texture drift in m/s
  float swell = 0.0f;       // water: wave height in m (shape "grid")
};

struct HitShape {
  std::string shape = "box";  // box, cylinder, sphere, capsule
  glm::vec3 size{1.0f};       // box
  float radius = 0.5f;
  float height = 1.0f;
  glm::vec3 center{0.0f};
  float friction = 0.5f;
  bool trigger = false;
};

struct Part {
  std::string name;
  glm::vec3 position{0.0f};  // in the parent's frame
  float yaw = 0.0f;          // degrees about +Y
  float pitch = 0.0f;        // degrees about the node's X, applied before the yaw
  std::string tag;
  bool shown = true;
  std::optional<MeshLook> mesh;
  std::optional<HitShape> collider;
  std::string prefab;                // a prefab instance instead of a plain node
  nlohmann::ordered_json overrides;  // prefab overrides ("Body": [...])
  nlohmann::ordered_json components = nlohmann::ordered_json::array();  // further components
  std::vector<Part> children;
};

// A box that is drawn and hit: centre, full size, colour, texture.
Part solidBox(std::string name, glm::vec3 centre, glm::vec3 size, std::string color,
              std::string texture = "", float yaw = 0.0f);
// Drawn only (markings, pavements, roofs out of reach).
Part flatBox(std::string name, glm::vec3 centre, glm::vec3 size, std::string color,
             std::string texture = "", float yaw = 0.0f);
// A painted line lying on the ground at height `y`.
Part paint(std::string name, glm::vec3 centre, glm::vec2 size, float yaw,
           std::string color = "#f2f2ee");

}  // namespace qv::levelgen
