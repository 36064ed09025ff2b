#pragma once
// A menu process for tests of the screens: the core test world with the audio, UI, screen and
// menu components registered, a recording audio device, scripted input, a recording phone and
// an ad package on house ads without launch grace. Frames go as the app runs them: input edges
// end after each frame.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/support/game_world.h"
#include "menus/register_menus.h"
#include "platform/ads/ad_mediation.h"
#include "platform/ads/house_ads.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/recording_audio_device.h"
#include "platform/input/scripted_input.h"
#include "platform/phone/recording_phone.h"
#include "platform/scene/world.h"
#include "platform/ui/register_ui.h"
#include "ui/register_game_ui.h"

namespace quorvale::testing {

class UiWorld {
 public:
  explicit UiWorld(const std::function<void(qv::scene::TypeRegistry&)>& registerMore = {})
      : game([&](qv::scene::TypeRegistry& r) {
          qv::audio::registerAudioComponents(r);
          qv::ui::registerUiComponents(r);
          registerGameUiComponents(r);
          registerMenuComponents(r);
          if (registerMore) registerMore(r);
        }) {
    audio.registerClip("click", 0.2);
    audio.registerClip("menu_music", 60.0);
    game.world->setService<qv::audio::AudioDevice>(&audio);
    game.world->setService<qv::input::Input>(&input);
    game.world->setService<qv::phone::Phone>(&phone);
    qv::ads::AdSettings settings;
    settings.launchGraceSeconds = 0.0;
    auto backend = std::make_unique<qv::ads::HouseAds>();
    house = backend.get();
    ads = std::make_unique<qv::ads::AdMediation>(std::move(backend), settings, game.prefs.get());
    game.world->setService<qv::ads::AdMediation>(ads.get());
  }
  ~UiWorld() { game.world.reset(); }
  UiWorld(const UiWorld&) = delete;
  UiWorld& operator=(const UiWorld&) = delete;

  void load(const std::string& json, const std::string& name = "Main_MenuS") const {
    game.writeScene(name, json);
    game.loadScene(name);
  }
  // One frame of `seconds` game time (at time scale 1), then this frame's input edges end.
  void frame(float seconds = 0.02f) {
    game.world->frame(seconds);
    input.beginFrame();
  }
  void frames(int count, float seconds = 0.02f) {
    for (int i = 0; i < count; ++i) frame(seconds);
  }
  // Lets the ad package's clock run, as the app's frame hook does.
  void playAds(double seconds) const {
    for (double t = 0.0; t < seconds; t += 0.1) ads->advance(0.1);
  }

  [[nodiscard]] qv::scene::Node& node(const std::string& path) const {
    qv::scene::Node* n = game.world->find(path);
    if (n == nullptr) throw std::runtime_error("no node at " + path);
    return *n;
  }
  template <class T>
  [[nodiscard]] T& component(const std::string& path) const {
    T* c = node(path).getComponent<T>();
    if (c == nullptr) throw std::runtime_error("no such component at " + path);
    return *c;
  }
  [[nodiscard]] bool shown(const std::string& path) const { return node(path).shownInHierarchy(); }

  // Clip names of the one-shots played so far (button clicks are "click").
  [[nodiscard]] std::vector<std::string> oneShots() const {
    std::vector<std::string> out;
    for (const auto& e : audio.events()) {
      if (e.kind == qv::audio::EventKind::oneShot) out.push_back(e.clip);
    }
    return out;
  }
  [[nodiscard]] std::size_t clicks() const { return oneShots().size(); }
  // One-shots the player would have heard.
  [[nodiscard]] std::size_t heardClicks() const {
    std::size_t n = 0;
    for (const auto& e : audio.events()) n += e.kind == qv::audio::EventKind::oneShot && e.heard;
    return n;
  }

  qv::audio::RecordingAudioDevice audio;
  qv::input::ScriptedInput input;
  qv::phone::RecordingPhone phone;
  GameWorld game;
  qv::ads::HouseAds* house = nullptr;
  std::unique_ptr<qv::ads::AdMediation> ads;
};

// The nodes a menu scene carries besides its canvas: the sound controller with its music and
// listener, the settings accessor and the event hub, each on a root of its own.
inline const char* kServiceNodes = R"(
  {"name": "Sound", "components": [
    {"type": "AudioSource", "clip": "menu_music", "loop": true},
    {"type": "AudioListener"},
    {"type": "Sound_Controller", "ButtonSound": "click"}]},
  {"name": "Settings", "components": [{"type": "Constants"}]},
  {"name": "Hub", "components": [{"type": "ActionHandler"}]})";

// A screen node for the stack's array: hidden unless it is the first, with a coin label.
inline std::string screenNode(int index, const std::string& extraComponents = "") {
  const std::string name = "S" + std::to_string(index);
  return R"({"name": ")" + name + R"(", "shown": )" + (index == 0 ? "true" : "false") +
         R"(, "components": [{"type": "RectTransform"})" + extraComponents +
         R"(], "children": [{"name": "Coins", "components": [{"type": "Label", "text": "-"}]}]})";
}

// A menu canvas: screens S0..S5 under /Canvas/Screens with the stack, and a top bar with Back
// (hidden) and Exit. `mainMenu` holds extra components for S0.
inline std::string menuScene(const std::string& mainMenu = "", const std::string& moreNodes = "") {
  std::string screens;
  for (int i = 0; i < 6; ++i) screens += (i ? ", " : "") + screenNode(i, i == 0 ? mainMenu : "");
  return std::string(R"({"nodes": [)") + kServiceNodes + R"(,
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Screens", "components": [{"type": "UIScreens",
      "ref_screens": ["S0", "S1", "S2", "S3", "S4", "S5"],
      "ref_car_selection_reward": "S3/Coins", "ref_level_selection_reward": "S2/Coins",
      "ref_main_menue_reward": "S0/Coins"}],
     "children": [)" +
         screens + R"(]},
    {"name": "TopBar", "components": [{"type": "TopBarUI", "BackButton": "Back",
      "ExitButton": "Exit"}], "children": [
      {"name": "Back", "shown": false, "components": [{"type": "RectTransform"},
        {"type": "Image"}, {"type": "Button", "onClick": [
          {"target": "/Canvas/TopBar", "call": "TopBarUI.ButtonClicked", "arg": "Back"}]}]},
      {"name": "Exit", "components": [{"type": "RectTransform"}, {"type": "Image"},
        {"type": "Button", "onClick": [
          {"target": "/Canvas/TopBar", "call": "TopBarUI.ButtonClicked", "arg": "Exit"}]}]}]})" +
         moreNodes + R"(]}]})";
}

}  // namespace quorvale::testing
