#include "app/game_services.h"

#include "platform/prefs/data_dir.h"

namespace qv::app {

std::filesystem::path dataDirFor(const Options& options) {
  return options.dataDir.empty() ? prefs::defaultDataDir() : std::filesystem::path(options.dataDir);
}

GameServices::GameServices(const Options& options, scene::World& world)
    : world_(world),
      prefs_(std::make_unique<prefs::PrefStore>(prefs::PrefStore::open(dataDirFor(options)))) {
  world_.setService<prefs::PrefStore>(prefs_.get());
}

GameServices::~GameServices() { world_.setService<prefs::PrefStore>(nullptr); }

std::string GameServices::tapNode(scene::Node& node, const std::function<void()>& /*frame*/) {
  if (!node.shownInHierarchy()) return node.path() + " is hidden";
  return "tapping needs the UI toolkit, which this build does not have yet";
}

std::string GameServices::pressNode(scene::Node& node, bool /*down*/) {
  if (!node.shownInHierarchy()) return node.path() + " is hidden";
  return "pressing needs the UI toolkit, which this build does not have yet";
}

std::string GameServices::scriptKey(const std::string& /*name*/, bool /*down*/) {
  return "keys need the input module, which this build does not have yet";
}

std::string GameServices::scriptTilt(float /*x*/) {
  return "tilt needs the input module, which this build does not have yet";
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
