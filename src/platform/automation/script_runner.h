#pragma once
// Plays an input script against a host (the running game, or a fake in tests).
// Exit codes: 0 the script ran through; 1 an expectation or an action failed
// ("file:line: expected ..., saw ..."); 2 the script itself is broken.

#include <glm/vec3.hpp>

#include <optional>
#include <string>
#include <vector>

#include "platform/automation/script.h"

namespace qv::automation {

// What a clip is doing, across every sound source of the game.
struct SoundState {
  bool playing = false;  // some source plays it, paused or not
  bool heard = false;    // ... and the player hears it (not paused, a listener on)
  int starts = 0;        // times it was started since the last `reset sounds`
};

// A UI node's layout rect in canvas units, and a colour in 0..1 channels.
struct CanvasRect {
  float x = 0.0F, y = 0.0F, width = 0.0F, height = 0.0F;
};
struct Rgba {
  float r = 0.0F, g = 0.0F, b = 0.0F, a = 1.0F;
};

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

  // What a script can also see and hear. Hosts that cannot answer keep these defaults, and the
  // expectation then fails saying so.
  virtual std::string drag(const std::string& path, float dx, float dy, double seconds);
  [[nodiscard]] virtual std::optional<SoundState> sound(const std::string& clip) const;
  virtual void resetSounds() {}
  [[nodiscard]] virtual std::vector<std::string> opened() const { return {}; }
  [[nodiscard]] virtual std::vector<std::string> shared() const { return {}; }
  [[nodiscard]] virtual std::optional<float> fill(const std::string& path) const;
  [[nodiscard]] virtual std::optional<Rgba> colour(const std::string& path) const;
  [[nodiscard]] virtual std::optional<std::string> sprite(const std::string& path) const;
  [[nodiscard]] virtual std::optional<CanvasRect> rect(const std::string& path) const;
  // nullopt: no button there.
  [[nodiscard]] virtual std::optional<bool> interactable(const std::string& path) const;
  // Live components of a type in the scene; nullopt for a type the game does not know.
  [[nodiscard]] virtual std::optional<int> count(const std::string& component) const;
  // Forgets the log lines kept so far; `expect log` and `expect log-since-mark` then look only
  // at lines written after it.
  virtual void markLog() {}
  [[nodiscard]] virtual bool loggedSinceMark(const std::string& text) const { return logged(text); }
};

struct ScriptResult {
  int exitCode = 0;
  std::string message;  // empty on success
};

ScriptResult runScript(const Script& script, ScriptHost& host);

}  // namespace qv::automation
