#pragma once
// Plays an input script against a host (the running game, or a fake in tests).
// Exit codes: 0 the script ran through; 1 an expectation or an action failed
// ("file:line: expected ..., saw ..."); 2 the script itself is broken.

#include <glm/vec3.hpp>

#include <optional>
#include <string>

#include "platform/automation/script.h"

namespace qv::automation {

// What the runner needs from the game. Actions return an empty string on success, otherwise
// what went wrong ("no node at /Canvas/Play", "/Canvas/Play is hidden").
class ScriptHost {
public:
  virtual ~ScriptHost() = default;
  virtual void advanceFrame() = 0;
  [[nodiscard]] virtual double frameSeconds() const = 0;  // the fixed frame time

  virtual std::string tap(const std::string& path) = 0;
  virtual std::string press(const std::string& path) = 0;
  virtual std::string release(const std::string& path) = 0;
  virtual std::string key(const std::string& name, bool down) = 0;
  virtual std::string tilt(float x) = 0;
  virtual std::string call(const std::string& path, const std::string& operation,
                           const std::optional<std::string>& arg) = 0;
  virtual std::string load(const std::string& scene) = 0;
  virtual std::string screenshot(const std::string& file) = 0;

  // Queries: nullopt when the node does not exist.
  [[nodiscard]] virtual std::optional<bool> shown(const std::string& path) const = 0;
  [[nodiscard]] virtual std::optional<std::string> text(const std::string& path) const = 0;
  [[nodiscard]] virtual std::optional<glm::vec3> position(const std::string& path) const = 0;
  // The stored value as text and its type ("int", "float", "string"); nullopt when absent.
  [[nodiscard]] virtual std::optional<std::pair<std::string, std::string>> pref(
      const std::string& key) const = 0;
  // Whether a log line written since the script started contains `text`.
  [[nodiscard]] virtual bool logged(const std::string& text) const = 0;
  [[nodiscard]] virtual std::string sceneName() const = 0;
};

struct ScriptResult {
  int exitCode = 0;
  std::string message;  // empty on success
};

ScriptResult runScript(const Script& script, ScriptHost& host);

}  // namespace qv::automation
