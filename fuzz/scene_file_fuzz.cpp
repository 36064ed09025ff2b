// Any text as a scene file: errors, never a crash. Prefabs resolve below a folder that does not
// exist, so only the parser and the checks run.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/scene/scene_blueprint.h"
#include "platform/scene/scene_instantiate.h"
#include "platform/scene/type_registry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto bp = qv::scene::parseSceneBlueprint("/nonexistent-qv-fuzz", "scenes/F.json", text, "F");
  static qv::scene::TypeRegistry registry;
  auto scene = qv::scene::instantiateScene(bp, registry, nullptr, nullptr);
  return scene.ok() ? 0 : 0;
}
