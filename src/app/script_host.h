/*
 * Ties the automation runner's host interface to one world, the game services and a function that
 * runs a frame. Most steps and questions are thin calls on those three, and the log questions
 * search a capture of lines that the host keeps itself. The runner drives time through
 * advanceFrame, while tap, drag and load may also run frames inside a single call.
 */
#pragma once
// The running game as seen by an input script: frames, taps on UI nodes, keys, tilt, calls,
// scene loads, and the queries the script's expectations ask.

#include <functional>
#include <memory>

#include "platform/automation/script_runner.h"
#include "platform/log/log.h"
#include "platform/scene/world.h"

namespace qv::app {

class GameServices;

class GameScriptHost : public automation::ScriptHost {
 public:
  GameScriptHost(scene::World& world, GameServices& services, std::function<void()> frame,
                 double frameSeconds);

  // Uses the same function that is handed to tap and drag, so a frame is run in one way whoever
  // asks for it.
  void advanceFrame() override { frame_(); }
  // The length given at construction, not a measurement; drag passes the same value on.
  [[nodiscard]] double frameSeconds() const override { return frameSeconds_; }

  std::string tap(const std::string& path) override;
  std::string press(const std::string& path) override;
  std::string release(const std::string& path) override;
  std::string key(const std::string& name, bool down) override;
  std::string tilt(float x) override;
  std::string call(const std::string& path, const std::string& operation,
                   const std::optional<std::string>& arg) override;
  std::string load(const std::string& scene) override;
  std::string screenshot(const std::string& file) override;

  [[nodiscard]] std::optional<bool> shown(const std::string& path) const override;
  [[nodiscard]] std::optional<std::string> text(const std::string& path) const override;
  [[nodiscard]] std::optional<glm::vec3> position(const std::string& path) const override;
  [[nodiscard]] std::optional<std::pair<std::string, std::string>> pref(
      const std::string& key) const override;
  [[nodiscard]] bool logged(const std::string& text) const override;
  [[nodiscard]] std::string sceneName() const override;

  std::string drag(const std::string& path, float dx, float dy, double seconds) override;
  [[nodiscard]] std::optional<automation::SoundState> sound(const std::string& clip) const override;
  void resetSounds() override;
  [[nodiscard]] std::vector<std::string> opened() const override;
  [[nodiscard]] std::vector<std::string> shared() const override;
  [[nodiscard]] std::optional<float> fill(const std::string& path) const override;
  [[nodiscard]] std::optional<automation::Rgba> colour(const std::string& path) const override;
  [[nodiscard]] std::optional<std::string> sprite(const std::string& path) const override;
  [[nodiscard]] std::optional<automation::CanvasRect> rect(const std::string& path) const override;
  [[nodiscard]] std::optional<bool> interactable(const std::string& path) const override;
  [[nodiscard]] std::optional<int> count(const std::string& component) const override;
  // Emptying the capture is what lets loggedSinceMark be a plain search. logged searches the same
  // lines, so it too finds nothing captured before the last mark.
  void markLog() override { log_.clear(); }
  [[nodiscard]] bool loggedSinceMark(const std::string& text) const override {
    return log_.contains(text);
  }

 private:
  // The node at `path`, or an error message.
  std::pair<scene::Node*, std::string> liveNode(const std::string& path) const;

  // World and services are held by reference and must outlive the host.
  scene::World& world_;
  GameServices& services_;
  // The host's own copy, but whatever the function refers to must stay alive as long as the host
  // can run frames.
  std::function<void()> frame_;
  double frameSeconds_;
  // What `expect log` searches: the newest lines only, so a run of hours keeps flat memory.
  static constexpr std::size_t kKeptLogLines = 10'000;
  // Once a line has dropped out of the capture, both log questions answer as if it had never been
  // written.
  log::CaptureSink log_{kKeptLogLines};
};

}  // namespace qv::app
