#pragma once
// The platform backends the game runs on, chosen from the command line, and what the script
// runner asks of them. Owned by the app for the life of the process; registered as services of
// the world so components reach them through World::service<T>().

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/options.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/prefs/pref_store.h"
#include "platform/scene/world.h"

namespace qv::app {

class GameServices {
public:
  GameServices(const Options& options, scene::World& world);
  ~GameServices();

  [[nodiscard]] prefs::PrefStore& prefs() { return *prefs_; }
  [[nodiscard]] input::Input& input() { return *input_; }
  // Headless runs drive input from the script; null in a windowed run.
  [[nodiscard]] input::ScriptedInput* scriptedInput() { return scripted_; }
  // Called after every frame: this frame's key and pointer edges are over.
  void endFrame();

  // Script actions and queries; the string results are errors, empty on success.
  std::string tapNode(scene::Node& node, const std::function<void()>& frame);
  std::string pressNode(scene::Node& node, bool down);
  std::string scriptKey(const std::string& name, bool down);
  std::string scriptTilt(float x);
  std::string screenshot(const std::string& file);
  [[nodiscard]] std::optional<std::string> labelText(scene::Node& node) const;
  [[nodiscard]] std::optional<std::pair<std::string, std::string>> prefText(
      const std::string& key) const;

private:
  scene::World& world_;
  std::unique_ptr<prefs::PrefStore> prefs_;
  std::unique_ptr<input::Input> input_;
  input::ScriptedInput* scripted_ = nullptr;
};

// The data folder from --data-dir, or the user's own.
std::filesystem::path dataDirFor(const Options& options);

}  // namespace qv::app
