/*
 * Carries out an input script's steps on the live world and answers its questions about nodes,
 * saved values and the log. Steps aimed at a node first turn the path into a node through
 * liveNode, then go on to GameServices or, for call, to the type registry. A failed lookup comes
 * back as a message, and call and load return an empty string on success; questions about a
 * missing node give an empty optional. Nodes are not kept between steps, so each path is looked up
 * afresh.
 */
#include "app/script_host.h"

#include <fmt/format.h>

#include <charconv>

#include "app/game_services.h"
#include "platform/compat/from_chars.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/type_registry.h"

namespace qv::app {
namespace {

// Turns a script argument into the value the operation takes.
std::optional<scene::Value> argumentFor(scene::ArgKind kind, const std::string& text) {
  switch (kind) {
    case scene::ArgKind::none:
      return scene::Value{};
    case scene::ArgKind::text:
      return scene::Value{text};
    case scene::ArgKind::boolean:
      // Just these four spellings count, case included: "True" or "yes" gives no value, and call
      // then reports what the operation takes.
      if (text == "true" || text == "1") return scene::Value{true};
      if (text == "false" || text == "0") return scene::Value{false};
      return std::nullopt;
    case scene::ArgKind::integer: {
      std::int32_t v = 0;
      const auto [p, ec] = qv::fromChars(text.data(), text.data() + text.size(), v);
      // The parse must end exactly where the text ends: "12" gives 12, but "12px" stops at the p
      // and is refused instead of passing as 12.
      if (ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
      return scene::Value{v};
    }
    case scene::ArgKind::number: {
      float v = 0.0f;
      const auto [p, ec] = qv::fromChars(text.data(), text.data() + text.size(), v);
      if (ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
      return scene::Value{v};
    }
  }
  return std::nullopt;
}

}  // namespace

GameScriptHost::GameScriptHost(scene::World& world, GameServices& services,
                               std::function<void()> frame, double frameSeconds)
    : world_(world), services_(services), frame_(std::move(frame)), frameSeconds_(frameSeconds) {}

std::pair<scene::Node*, std::string> GameScriptHost::liveNode(const std::string& path) const {
  scene::Node* node = world_.find(path);
  if (!node) return {nullptr, "no node at " + path};
  return {node, {}};
}

std::string GameScriptHost::tap(const std::string& path) {
  auto [node, error] = liveNode(path);
  if (!node) return error;
  // The frame function goes along so that the tap can run frames itself before it returns.
  return services_.tapNode(*node, frame_);
}

std::string GameScriptHost::press(const std::string& path) {
  auto [node, error] = liveNode(path);
  if (!node) return error;
  return services_.pressNode(*node, true);
}

std::string GameScriptHost::release(const std::string& path) {
  auto [node, error] = liveNode(path);
  if (!node) return error;
  return services_.pressNode(*node, false);
}

std::string GameScriptHost::key(const std::string& name, bool down) {
  return services_.scriptKey(name, down);
}

std::string GameScriptHost::tilt(float x) {
  return services_.scriptTilt(x);
}

std::string GameScriptHost::call(const std::string& path, const std::string& operation,
                                 const std::optional<std::string>& arg) {
  auto [node, error] = liveNode(path);
  if (!node) return error;
  // The first dot splits the name: "Constants._Set_Sound_Status" gives type "Constants" and
  // operation "_Set_Sound_Status".
  const auto dot = operation.find('.');
  if (dot == std::string::npos) return "expected Component.Operation, got " + operation;
  const std::string type = operation.substr(0, dot);
  const std::string op = operation.substr(dot + 1);
  scene::Component* component = node->componentByType(type);
  if (!component) return fmt::format("{} has no {} component", path, type);
  const scene::ComponentTypeInfo* info = world_.registry().find(type);
  const scene::OperationInfo* opInfo = info ? info->operation(op) : nullptr;
  if (!opInfo) return fmt::format("{} has no operation {}", type, op);
  const auto value = argumentFor(opInfo->arg, arg.value_or(""));
  // A missing argument was read as empty text, which is a valid value for a text operation, so its
  // absence is tested separately. An operation of kind none ignores an argument that was given.
  if (!value || (opInfo->arg != scene::ArgKind::none && !arg)) {
    return fmt::format("{}.{} takes {}", type, op, scene::argKindName(opInfo->arg));
  }
  // Stays empty unless invoke writes a message, so returning it covers both outcomes.
  std::string failure;
  world_.invokeStep(*component, "script call", [&] {
    if (!world_.registry().invoke(*component, op, *value, &failure)) return;
  });
  return failure;
}

std::string GameScriptHost::load(const std::string& sceneName) {
  // An unknown name is turned away first, so no load is asked for and no frame runs.
  if (world_.scenes().buildIndexOf(sceneName) < 0) return "there is no scene named " + sceneName;
  world_.scenes().load(sceneName);
  // The load gets one frame to take effect; a scene that is not active after it is reported as not
  // loaded.
  frame_();
  if (world_.scenes().activeSceneName() != sceneName) return "scene " + sceneName + " did not load";
  return {};
}

std::string GameScriptHost::screenshot(const std::string& file) {
  return services_.screenshot(file);
}

std::optional<bool> GameScriptHost::shown(const std::string& path) const {
  scene::Node* node = world_.find(path);
  if (!node) return std::nullopt;
  return node->shownInHierarchy();
}

std::optional<std::string> GameScriptHost::text(const std::string& path) const {
  scene::Node* node = world_.find(path);
  if (!node) return std::nullopt;
  return services_.labelText(*node);
}

std::optional<glm::vec3> GameScriptHost::position(const std::string& path) const {
  scene::Node* node = world_.find(path);
  if (!node) return std::nullopt;
  return node->position();
}

std::optional<std::pair<std::string, std::string>> GameScriptHost::pref(
    const std::string& k) const {
  return services_.prefText(k);
}

bool GameScriptHost::logged(const std::string& text) const {
  return log_.contains(text);
}

std::string GameScriptHost::sceneName() const {
  return world_.scenes().activeSceneName();
}

}  // namespace qv::app
