#pragma once
// A gameplay process for tests: the core test world with the UI, audio, render, physics, screen,
// menu, vehicle, navigation and gameplay components registered (no physics or render system), a
// recording audio device, scripted input, a UI system (the pad measures its controls on the
// canvas), and an ad package on house ads with no launch grace. Physics is faked: the test says
// which triggers the vehicle is inside, and a fixed-tick hook sends the trigger stays from inside
// each tick, as the physics would.
//
// lotScene() builds a small gameplay scene: level nodes under /Levels (each with a road, its
// start point as the second child and a bay), two vehicles under /Vehicles carrying the
// parking judge, and the HUD canvas /HUD with the panels and labels the HUD and judge name.

#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/game_controller.h"
#include "core/support/game_world.h"
#include "gameplay/gameplay_canvas_panel.h"
#include "gameplay/register_gameplay.h"
#include "menus/register_menus.h"
#include "platform/ads/ad_mediation.h"
#include "platform/ads/house_ads.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/recording_audio_device.h"
#include "platform/input/scripted_input.h"
#include "platform/log/log.h"
#include "platform/nav/register_nav_components.h"
#include "platform/physics/register_physics_components.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/contact.h"
#include "platform/scene/world.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/register_ui.h"
#include "platform/ui/ui_system.h"
#include "platform/vehicle/register_vehicle_components.h"
#include "ui/register_game_ui.h"

namespace quorvale::testing {

class GameplayWorld {
 public:
  GameplayWorld()
      : game([](qv::scene::TypeRegistry& r) {
          qv::audio::registerAudioComponents(r);
          qv::ui::registerUiComponents(r);
          qv::render::registerRenderComponents(r);
          qv::physics::registerPhysicsComponents(r);
          qv::vehicle::registerVehicleComponents(r);
          qv::nav::registerNavComponents(r);
          registerGameUiComponents(r);
          registerMenuComponents(r);
          registerGameplayComponents(r);
        }) {
    for (const char* clip : {"click", "engine_loop", "collision_thump", "tyre_squeal", "w0"}) {
      audio.registerClip(clip, 0.3);
    }
    audio.registerClip("menu_music", 60.0);
    audio.registerClip("gameplay_music", 60.0);
    game.world->setService<qv::audio::AudioDevice>(&audio);
    game.world->setService<qv::input::Input>(&input);
    ui = std::make_unique<qv::ui::UiSystem>(*game.world);
    ui->setWindowSize({1920.0f, 1080.0f});
    game.world->setService<qv::ui::UiSystem>(ui.get());
    qv::ads::AdSettings settings;
    settings.launchGraceSeconds = 0.0;
    settings.fullScreenIntervalSeconds = 0.0;
    ads = std::make_unique<qv::ads::AdMediation>(std::make_unique<qv::ads::HouseAds>(), settings,
                                                 game.prefs.get());
    ads->initialise();
    game.world->setService<qv::ads::AdMediation>(ads.get());
    game.world->addFixedTickHook([this] { sendStays(); });
    game.writeScene("Main_MenuS", R"({"nodes": [{"name": "Menu"}]})");
  }
  ~GameplayWorld() { game.world.reset(); }
  GameplayWorld(const GameplayWorld&) = delete;
  GameplayWorld& operator=(const GameplayWorld&) = delete;

  // The selection the menus would have made, then the scene, loaded as the app loads it.
  void start(const std::string& json, std::int32_t level, std::int32_t vehicle = 0,
             const std::string& name = "Lot") {
    auto& gc = Game_Controller::Instance();
    gc.selected_Level = level;
    gc.selected_vechicle = vehicle;
    game.writeScene(name, json);
    game.loadScene(name);
  }
  // One frame of `seconds` real time; input edges end after it, as in the app.
  void frame(float seconds = 0.02f) {
    game.world->frame(seconds);
    input.beginFrame();
  }
  void frames(int count, float seconds = 0.02f) {
    for (int i = 0; i < count; ++i) frame(seconds);
  }
  // Frames of 0.02 s for about `seconds` of real time.
  void run(double seconds) { frames(static_cast<int>(seconds / 0.02 + 0.5)); }

  // The triggers the vehicle at `vehiclePath` stays inside, by tag; one stay each per tick.
  // `triggerPath` names the trigger's node, for a judge that looks at its shape.
  void enterTrigger(const std::string& tag, const std::string& vehiclePath = "/Vehicles/Car0",
                    const std::string& triggerPath = "") {
    inside_.push_back({vehiclePath, tag, triggerPath});
  }
  // Leaves one trigger of that tag: the exit goes out at once.
  void leaveTrigger(const std::string& tag, const std::string& vehiclePath = "/Vehicles/Car0") {
    std::string triggerPath;
    for (auto it = inside_.begin(); it != inside_.end(); ++it) {
      if (it->vehicle == vehiclePath && it->tag == tag) {
        triggerPath = it->trigger;
        inside_.erase(it);
        break;
      }
    }
    game.world->sendTriggerExit(node(vehiclePath), contact(tag, triggerPath));
  }
  void collide(const std::string& tag, const std::string& vehiclePath = "/Vehicles/Car0") {
    game.world->sendCollisionEnter(node(vehiclePath), contact(tag));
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
  [[nodiscard]] std::string text(const std::string& path) const {
    return component<qv::ui::Label>(path).text();
  }
  [[nodiscard]] float fill(const std::string& path) const {
    return component<qv::ui::Image>(path).fillAmount();
  }
  [[nodiscard]] GamePlayCanvasPanel& hud() const { return component<GamePlayCanvasPanel>("/HUD"); }
  [[nodiscard]] float timeScale() const { return game.world->time().timeScale(); }
  [[nodiscard]] std::size_t adRequests(qv::ads::AdKind kind) const {
    std::size_t n = 0;
    for (const auto& r : ads->requests()) n += r.kind == kind;
    return n;
  }
  [[nodiscard]] std::size_t oneShots() const {
    std::size_t n = 0;
    for (const auto& e : audio.events()) n += e.kind == qv::audio::EventKind::oneShot;
    return n;
  }
  [[nodiscard]] qv::prefs::PrefStore& prefs() const { return *game.prefs; }

  qv::log::CaptureSink log;
  qv::audio::RecordingAudioDevice audio;
  qv::input::ScriptedInput input;
  GameWorld game;
  std::unique_ptr<qv::ui::UiSystem> ui;
  std::unique_ptr<qv::ads::AdMediation> ads;

 private:
  struct Stay {
    std::string vehicle;
    std::string tag;
    std::string trigger;  // the trigger's node; none when empty
  };
  [[nodiscard]] qv::scene::Contact contact(const std::string& tag,
                                           const std::string& triggerPath = "") const {
    qv::scene::Contact c;
    c.otherTag = tag;
    if (!triggerPath.empty()) c.other = &node(triggerPath);
    return c;
  }
  void sendStays() {
    const auto inside = inside_;
    for (const Stay& stay : inside) {
      if (auto* n = game.world->find(stay.vehicle)) {
        game.world->sendTriggerStay(*n, contact(stay.tag, stay.trigger));
      }
    }
  }

  std::vector<Stay> inside_;
};

class LotOptions {
 public:
  LotOptions& levels(int count) {
    levelCount = count;
    return *this;
  }
  // Leaves out the menus' sound controller and settings accessor.
  LotOptions& withoutSoundController() {
    soundController = false;
    return *this;
  }
  // More components on /HUD, each with a leading comma.
  LotOptions& hud(std::string components) {
    hudComponents = std::move(components);
    return *this;
  }
  // The HUD's list of mission scenes, a JSON array of names.
  LotOptions& missions(std::string sceneNames) {
    missionScenes = std::move(sceneNames);
    return *this;
  }
  // More components on each vehicle, leading comma.
  LotOptions& vehicle(std::string components) {
    vehicleComponents = std::move(components);
    return *this;
  }
  // More root nodes, leading comma.
  LotOptions& nodes(std::string more) {
    moreNodes = std::move(more);
    return *this;
  }
  // More children of /HUD, leading comma.
  LotOptions& hudChildren(std::string more) {
    moreHudChildren = std::move(more);
    return *this;
  }
  // More children of the level-complete panel /HUD/Complete, leading comma.
  LotOptions& completeChildren(std::string more) {
    moreCompleteChildren = std::move(more);
    return *this;
  }
  // More members of each level's bay node (components, children), leading comma.
  LotOptions& bay(std::string more) {
    bayMembers = std::move(more);
    return *this;
  }

  int levelCount = 1;
  bool soundController = true;
  std::string hudComponents;
  std::string missionScenes = "[]";
  std::string vehicleComponents;
  std::string moreNodes;
  std::string moreHudChildren;
  std::string bayMembers;
  std::string moreCompleteChildren;
};

inline std::string levelNode(int n, const LotOptions& o) {
  const std::string x = std::to_string(n * 100);
  return R"({"name": "L)" + std::to_string(n) + R"(", "position": [)" + x +
         R"(, 0, 50], "rotation": [0, 90, 0], "children": [
      {"name": "Road"},
      {"name": "Start", "position": [3, 0.5, -4], "rotation": [0, 30, 0]},
      {"name": "Bay", "tag": "Park", "position": [-6, 0, 8], "rotation": [0, -20, 0])" +
         o.bayMembers + "}]}";
}

inline std::string vehicleNode(int index, const LotOptions& o) {
  return R"({"name": "Car)" + std::to_string(index) + R"(", "shown": false, "components": [
      {"type": "PlayeScore_Handler", "ref_fill_image": "/HUD/FillBar",
       "ref_hit_image": "/HUD/HitBar", "ref_Time": "/HUD/Complete/Time",
       "ref_Reward_hit": "/HUD/Complete/RewardHit", "ref_Bonous": "/HUD/Complete/Bonus",
       "ref_Total": "/HUD/Complete/Total"})" +
         o.vehicleComponents + "]}";
}

inline std::string lotScene(const LotOptions& o = LotOptions()) {
  std::string levels;
  std::string levelRefs;
  for (int n = 1; n <= o.levelCount; ++n) {
    levels += (n > 1 ? ", " : "") + levelNode(n, o);
    levelRefs += (n > 1 ? ", " : "") + std::string("\"/Levels/L") + std::to_string(n) + "\"";
  }
  const std::string sound = o.soundController ? R"(
  {"name": "Sound", "components": [
    {"type": "AudioSource", "clip": "menu_music", "loop": true},
    {"type": "AudioListener"},
    {"type": "Sound_Controller", "ButtonSound": "click", "ref_whistles": ["w0"]}]},
  {"name": "Settings", "components": [{"type": "Constants"}]},)"
                                              : "";
  return R"({"nodes": [)" + sound + R"(
  {"name": "Levels", "children": [)" +
         levels + R"(]},
  {"name": "Vehicles", "children": [)" +
         vehicleNode(0, o) + ", " + vehicleNode(1, o) + R"(]},
  {"name": "HUD", "components": [{"type": "Canvas"},
    {"type": "GamePlayCanvasPanel", "ref_LoadingScreen": "Loading",
     "ref_gameStatusPanel": ["Pause", "Complete", "Failed"],
     "ref_Total_Vechicle": ["/Vehicles/Car0", "/Vehicles/Car1"],
     "Levels": [)" +
         levelRefs +
         R"(], "remaing_fill_time": "TimeBar",
     "ref_Time_Alloted": "Alloted", "ref_Objective_text": "Objective",
     "pause_remaining_text": "Pause/Left", "ref_time_score": "Failed/TimeScore",
     "ref_hits_score": "Failed/Hits", "ref_Total": "Failed/Total", "pnl_setting": "Settings",
     "ref_gameplay_reward": "Coins", "ref_steering": "Wheel", "ref_Tilt": "Tilt",
     "ref_Buttons": "Buttons", "Sound_btn": "Settings/Sound", "Music_btn": "Settings/Music",
     "OnSprite": "on", "OffSprite": "off", "ref_missionScenes": )" +
         o.missionScenes + "}" + o.hudComponents + R"(],
   "children": [
    {"name": "TimeBar", "components": [{"type": "Image", "fillMethod": "horizontal"}]},
    {"name": "FillBar", "components": [{"type": "Image", "fillMethod": "horizontal"}]},
    {"name": "HitBar", "components": [{"type": "Image", "fillMethod": "horizontal"}]},
    {"name": "Objective", "components": [{"type": "Label", "text": "scene objective"}]},
    {"name": "Alloted", "components": [{"type": "Label", "text": "scene time"}]},
    {"name": "Coins", "components": [{"type": "Label", "text": "-"}]},
    {"name": "Buttons"}, {"name": "Tilt"}, {"name": "Wheel"},
    {"name": "Pause", "shown": false, "components": [{"type": "PausePanel"}],
     "children": [{"name": "Left", "components": [{"type": "Label", "text": "-"}]}]},
    {"name": "Complete", "shown": false, "components": [{"type": "GameCompletePanel"}],
     "children": [
      {"name": "Time", "components": [{"type": "Label", "text": "scene"}]},
      {"name": "Bonus", "components": [{"type": "Label", "text": "scene"}]},
      {"name": "RewardHit", "components": [{"type": "Label", "text": "scene"}]},
      {"name": "Total", "components": [{"type": "Label", "text": "scene"}]})" +
         o.moreCompleteChildren + R"(]},
    {"name": "Failed", "shown": false,
     "components": [{"type": "GameOverPanel"}, {"type": "LevelFailedPanel"}], "children": [
      {"name": "TimeScore", "components": [{"type": "Label", "text": "scene time score"}]},
      {"name": "Hits", "components": [{"type": "Label", "text": "-"}]},
      {"name": "Total", "components": [{"type": "Label", "text": "scene total"}]}]},
    {"name": "Settings", "children": [
      {"name": "Sound", "components": [{"type": "Image", "sprite": "scene"}]},
      {"name": "Music", "components": [{"type": "Image", "sprite": "scene"}]}]},
    {"name": "Loading", "shown": false})" +
         o.moreHudChildren + R"(]})" + o.moreNodes + "]}";
}

}  // namespace quorvale::testing
