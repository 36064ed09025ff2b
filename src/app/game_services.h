#pragma once
// The platform backends the game runs on, chosen from the command line, and what the script
// runner asks of them. Owned by the app for the life of the process; registered as services of
// the world so components reach them through World::service<T>().

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/asset_paths.h"
#include "app/options.h"
#include "platform/ads/ad_mediation.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/recording_audio_device.h"
#include "platform/clock/system_clock.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/input/sdl_input_backend.h"
#include "platform/nav/navigation_system.h"
#include "platform/phone/phone.h"
#include "platform/physics/physics_system.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/scene/world.h"
#include "platform/ui/ui_system.h"
#include "platform/ui_render/sprite_library.h"
#include "platform/ui_render/ui_renderer.h"

namespace qv::audio {
class MixerAudioDevice;
}

namespace qv::app {

// Names the loader checks scene files against: sprites of the library, clips of the device.
class GameAssetCatalog : public scene::AssetCatalog {
 public:
  GameAssetCatalog(const ui_render::SpriteLibrary& sprites, const audio::AudioDevice& audio)
      : sprites_(sprites), audio_(audio) {}
  [[nodiscard]] bool hasSprite(std::string_view name) const override {
    return sprites_.contains(name);
  }
  [[nodiscard]] bool hasClip(std::string_view name) const override {
    return audio_.findClip(name).valid();
  }

 private:
  const ui_render::SpriteLibrary& sprites_;
  const audio::AudioDevice& audio_;
};

class GameServices {
 public:
  GameServices(const Options& options, const AssetPaths& paths, scene::World& world);
  ~GameServices();

  [[nodiscard]] prefs::PrefStore& prefs() { return *prefs_; }
  [[nodiscard]] input::Input& input() { return *input_; }
  [[nodiscard]] ui::UiSystem& ui() { return *ui_; }
  [[nodiscard]] audio::AudioDevice& audio() { return *audio_; }
  [[nodiscard]] render::RenderSystem& renderSystem() { return *renderSystem_; }
  [[nodiscard]] render::Window* window() { return window_.get(); }
  [[nodiscard]] phone::Phone& phone() { return *phone_; }
  [[nodiscard]] ads::AdMediation& ads() { return *ads_; }
  [[nodiscard]] physics::PhysicsSystem& physics() { return *physics_; }
  [[nodiscard]] const scene::AssetCatalog& assetCatalog() const { return *catalog_; }
  // Headless runs drive input from the script; null in a windowed run.
  [[nodiscard]] input::ScriptedInput* scriptedInput() { return scripted_; }
  // A windowed run reads the keyboard, mouse, touch and gamepads through SDL; null headless.
  [[nodiscard]] input::SdlInputBackend* sdlInput() { return sdl_; }

  // Loads as a player's window does it, so that no frame stalls: a scene's scenery built over
  // frames behind a cover, the surface pictures made ahead on another thread, sprites
  // rasterized in the background, scenes read and swapped in without waiting. Headless runs
  // keep every load inside set frames (their pictures and scripts count on it); benchmarks
  // turn this on to measure the player's loads.
  void loadAsAPlayersWindow();

  // Around every frame: the UI sees this frame's pointers before the world runs; afterwards
  // this frame's input edges are over and recorded sounds move on.
  void beginFrame();
  void endFrame(double seconds);

  // Script actions and queries; the string results are errors, empty on success.
  std::string tapNode(scene::Node& node, const std::function<void()>& frame);
  std::string pressNode(scene::Node& node, bool down);
  // A new finger from the node's centre, moved by (dx, dy) canvas units over `seconds` of
  // frames, then lifted.
  std::string dragNode(scene::Node& node, glm::vec2 canvasDelta, double seconds,
                       double frameSeconds, const std::function<void()>& frame);
  // What a windowed game starts once its first frame is shown, so that nothing holds that
  // frame back: the sound output and the surface textures made ahead. Does it once.
  void startAfterFirstFrame();
  // The recording audio device of a headless run; null in a windowed run.
  [[nodiscard]] const audio::RecordingAudioDevice* recordingAudio() const { return recording_; }
  [[nodiscard]] audio::RecordingAudioDevice* recordingAudio() { return recording_; }
  std::string scriptKey(const std::string& name, bool down);
  std::string scriptTilt(float x);
  std::string screenshot(const std::string& file);
  [[nodiscard]] std::optional<std::string> labelText(scene::Node& node) const;
  [[nodiscard]] std::optional<std::pair<std::string, std::string>> prefText(
      const std::string& key) const;

 private:
  void openAudio(const Options& options, const AssetPaths& paths);
  void openWindow(const Options& options, bool wantPictures);
  void openPhoneAndAds(const Options& options);
  void openUi(const AssetPaths& paths);
  [[nodiscard]] glm::vec2 windowPixels() const;
  // Where a scripted finger may touch `node` (its rect in window pixels), or why it cannot:
  // hidden, off every canvas, a button not interactable (when asked), covered by another node.
  std::string touchableRect(const scene::Node& node, bool needsInteractable, ui::Rect& rect) const;

  scene::World& world_;
  std::unique_ptr<prefs::PrefStore> prefs_;
  std::unique_ptr<input::Input> input_;
  input::ScriptedInput* scripted_ = nullptr;
  input::SdlInputBackend* sdl_ = nullptr;
  std::unique_ptr<audio::AudioDevice> audio_;
  audio::RecordingAudioDevice* recording_ = nullptr;
  audio::MixerAudioDevice* mixer_ = nullptr;  // the windowed game's device, until it opens
  bool startedAfterFirstFrame_ = false;
  std::unique_ptr<render::Window> window_;
  std::unique_ptr<render::Renderer> renderer_;
  std::unique_ptr<render::RenderSystem> renderSystem_;
  std::unique_ptr<ui::UiSystem> ui_;
  ui_render::SpriteLibrary sprites_;
  std::unique_ptr<ui_render::UiRenderer> uiRenderer_;
  std::unique_ptr<GameAssetCatalog> catalog_;
  clock::SystemClock clock_;
  std::unique_ptr<physics::PhysicsSystem> physics_;
  std::unique_ptr<nav::NavigationSystem> navigation_;
  std::unique_ptr<phone::Phone> phone_;
  std::unique_ptr<ads::AdMediation> ads_;
  int adsHook_ = 0;
  glm::ivec2 headlessSize_{1280, 720};
  std::map<std::string, input::PointerId> pressed_;  // script presses by node path
  input::PointerId nextFinger_ = 1;
  int renderHook_ = 0;
};

// The data folder from --data-dir, or the user's own.
std::filesystem::path dataDirFor(const Options& options);

}  // namespace qv::app
