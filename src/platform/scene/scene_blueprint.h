#pragma once
// A scene file read and checked as far as it can be without making components: its node tree
// with prefabs expanded, each node and component layer remembering where it came from (file
// and JSON pointer) for messages. Reading a blueprint touches no game state, so it may run on
// a background thread.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

namespace qv::scene {

struct Origin {
  std::string file;     // relative to the asset root: "scenes/Main_MenuS.json"
  std::string pointer;  // JSON pointer inside that file
};

struct ComponentLayer {
  Origin origin;
  std::shared_ptr<const nlohmann::json> document;  // keeps `fields` alive
  const nlohmann::json* fields = nullptr;          // the component object of the file
};

struct ComponentBlueprint {
  std::string type;
  bool enabled = true;
  std::vector<ComponentLayer> layers;  // a prefab's, then the instance's overrides
};

struct NodeBlueprint {
  Origin origin;
  std::string name;
  std::string tag;
  bool shown = true;
  bool survivesLoads = false;
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
  std::vector<ComponentBlueprint> components;
  std::vector<NodeBlueprint> children;
};

struct SceneBlueprint {
  std::string name;
  std::string file;
  std::vector<NodeBlueprint> roots;
  std::vector<std::string> errors;  // "file: /json/pointer: what is wrong"
  std::size_t nodeCount = 0;
  [[nodiscard]] bool ok() const { return errors.empty(); }
};

// Reads `relativeFile` (below `assetRoot`) and the prefabs it includes.
SceneBlueprint readSceneBlueprint(const std::filesystem::path& assetRoot,
                                  const std::string& relativeFile, const std::string& sceneName);
// The same from text already in memory (tests, fuzzing); prefabs still come from `assetRoot`.
SceneBlueprint parseSceneBlueprint(const std::filesystem::path& assetRoot, const std::string& file,
                                   const std::string& text, const std::string& sceneName);

// Euler angles in degrees (x pitch, y yaw, z roll), applied roll, then pitch, then yaw.
glm::quat eulerDegreesToQuat(const glm::vec3& degrees);

}  // namespace qv::scene
