#include "app/game_services.h"

#include "platform/input/key.h"
#include "platform/prefs/data_dir.h"

namespace qv::app {

std::filesystem::path dataDirFor(const Options& options) {
  return options.dataDir.empty() ? prefs::defaultDataDir() : std::filesystem::path(options.dataDir);
}

GameServices::GameServices(const Options& options, scene::World& world)
    : world_(world),
      prefs_(std::make_unique<prefs::PrefStore>(prefs::PrefStore::open(dataDirFor(options)))) {
  world_.setService<prefs::PrefStore>(prefs_.get());
  auto scripted = std::make_unique<input::ScriptedInput>();
  scripted_ = scripted.get();
  input_ = std::move(scripted);
  world_.setService<input::Input>(input_.get());
}

GameServices::~GameServices() {
  world_.setService<prefs::PrefStore>(nullptr);
  world_.setService<input::Input>(nullptr);
}

void GameServices::endFrame() { input_->beginFrame(); }

std::string GameServices::tapNode(scene::Node& node, const std::function<void()>& /*frame*/) {
  if (!node.shownInHierarchy()) return node.path() + " is hidden";
  return "tapping needs the UI toolkit, which this build does not have yet";
}

std::string GameServices::pressNode(scene::Node& node, bool /*down*/) {
  if (!node.shownInHierarchy()) return node.path() + " is hidden";
  return "pressing needs the UI toolkit, which this build does not have yet";
}

std::string GameServices::scriptKey(const std::string& name, bool down) {
  if (!scripted_) return "keys come from the keyboard in a windowed run";
  const auto key = input::keyFromName(name);
  if (!key) return "unknown key " + name;
  if (down) {
    scripted_->pressKey(*key);
  } else {
    scripted_->releaseKey(*key);
  }
  return {};
}

std::string GameServices::scriptTilt(float x) {
  if (!scripted_) return "tilt comes from the device in a windowed run";
  scripted_->setTilt(x);
  return {};
}

std::string GameServices::screenshot(const std::string& /*file*/) {
  return "screenshots need the renderer, which this build does not have yet";
}

std::optional<std::string> GameServices::labelText(scene::Node& /*node*/) const {
  return std::nullopt;
}

std::optional<std::pair<std::string, std::string>> GameServices::prefText(
    const std::string& key) const {
  const auto value = prefs_->value(key);
  if (!value) return std::nullopt;
  return std::pair{prefs::valueText(*value), std::string(prefs::typeName(prefs::typeOf(*value)))};
}

}  // namespace qv::app
