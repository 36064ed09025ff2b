// Any text as a scene file: errors, never a crash. The game's real component registry decodes
// the fields, so every field codec and reference check runs; prefabs resolve below a folder
// that does not exist.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/game_app.h"
#include "platform/log/log.h"
#include "platform/scene/scene_blueprint.h"
#include "platform/scene/scene_instantiate.h"
#include "platform/scene/type_registry.h"

namespace {

const qv::scene::TypeRegistry& gameRegistry() {
  static const qv::scene::TypeRegistry registry = [] {
    qv::scene::TypeRegistry r;
    qv::app::registerAllComponents(r);
    qv::log::setStderrLevel(qv::log::Level::error);
    return r;
  }();
  return registry;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto bp =
      qv::scene::parseSceneBlueprint("/nonexistent-qv-fuzz", "scenes/F.json", text, "F");
  if (!bp.ok()) return 0;
  // Errors are the expected answer to most inputs; only a crash or a sanitizer report is a find.
  const auto scene = qv::scene::instantiateScene(bp, gameRegistry(), nullptr, nullptr);
  static_cast<void>(scene.ok());
  return 0;
}
