// What a script host answers for the things it cannot see: nothing, so the expectation fails
// saying the host has no answer rather than passing.
#include "platform/automation/script_runner.h"

namespace qv::automation {

std::string ScriptHost::drag(const std::string& /*path*/, float /*dx*/, float /*dy*/,
                             double /*seconds*/) {
  return "this host cannot drag";
}
std::optional<SoundState> ScriptHost::sound(const std::string& /*clip*/) const {
  return std::nullopt;
}
std::optional<float> ScriptHost::fill(const std::string& /*path*/) const {
  return std::nullopt;
}
std::optional<Rgba> ScriptHost::colour(const std::string& /*path*/) const {
  return std::nullopt;
}
std::optional<std::string> ScriptHost::sprite(const std::string& /*path*/) const {
  return std::nullopt;
}
std::optional<CanvasRect> ScriptHost::rect(const std::string& /*path*/) const {
  return std::nullopt;
}
std::optional<bool> ScriptHost::interactable(const std::string& /*path*/) const {
  return std::nullopt;
}
std::optional<int> ScriptHost::count(const std::string& /*component*/) const {
  return std::nullopt;
}

}  // namespace qv::automation
