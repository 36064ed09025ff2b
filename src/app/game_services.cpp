/*
 * Creates the services the game's components look up in the world (preferences, clock, sound,
 * input, rendering, UI, phone, ads) and joins them to the frame. Headless runs get scripted input,
 * a recording sound device and a recording phone; windowed runs get the real ones. The world holds
 * plain pointers, so this object owns the services and withdraws them before they die. Each frame
 * calls beginFrame(), then the world, then endFrame(). The script functions act through the
 * scripted input and answer with an empty string on success or the reason for failure.
 */
#include "app/game_services.h"

#include "app/save_notice.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>

#include "core/saved_state_keys.h"
#include "platform/ads/ad_backend.h"
#include "platform/ads/ad_settings.h"
#include "platform/ads/house_ads_view.h"
#include "platform/audio/mixer_audio_device.h"
#include "platform/phone/recording_phone.h"
#include "platform/phone/sdl_phone.h"
#ifdef __EMSCRIPTEN__
#include "platform/input/web_motion.h"
#include "platform/phone/web_phone.h"
#endif
#include "platform/input/key.h"
#include "platform/log/log.h"
#include "platform/prefs/data_dir.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/image.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

namespace qv::app {

namespace {

// Drawing costs most of a headless frame: only scripts that take screenshots get a renderer.
bool scriptTakesPictures(const std::string& path) {
  if (path.empty()) return false;
  std::ifstream in(path);
  // A plain text search: the word anywhere in the script, even in a remark, is enough to get a
  // renderer. A file that cannot be opened counts as taking no pictures.
  std::string line;
  while (std::getline(in, line)) {
    if (line.find("screenshot") != std::string::npos) return true;
  }
  return false;
}

}  // namespace

std::filesystem::path dataDirFor(const Options& options) {
  return options.dataDir.empty() ? prefs::defaultDataDir() : std::filesystem::path(options.dataDir);
}

// The order matters: the preferences come first because the window's renderer reads the graphics
// choice, the window comes before the input that needs its size, and sound comes before the UI,
// whose asset catalog refers to it.
GameServices::GameServices(const Options& options, const AssetPaths& paths, scene::World& world)
    : world_(world),
      prefs_(std::make_unique<prefs::PrefStore>(prefs::PrefStore::open(dataDirFor(options)))) {
  world_.setService<prefs::PrefStore>(prefs_.get());
  world_.setService<clock::Clock>(&clock_);
  openAudio(options, paths);
  const bool wantPictures = !options.screenshot.empty() || scriptTakesPictures(options.script);
  openWindow(options, wantPictures);
  if (options.headless) {
    auto scripted = std::make_unique<input::ScriptedInput>();
    // The plain pointer is taken before ownership moves to input_. It stays null in a windowed
    // run, which is how the script functions know to refuse.
    scripted_ = scripted.get();
    input_ = std::move(scripted);
  } else {
    const glm::ivec2 size = window_ ? window_->windowSize() : headlessSize_;
    auto sdl = std::make_unique<input::SdlInputBackend>(size.x, size.y);
    sdl_ = sdl.get();
#ifdef __EMSCRIPTEN__
    sdl->setAccelerationSource(input::browserAcceleration);
#endif
    input_ = std::move(sdl);
  }
  world_.setService<input::Input>(input_.get());
  // The renderer may be null here, when no pictures are wanted or none could be started.
  renderSystem_ = std::make_unique<render::RenderSystem>(world_, renderer_.get());
  world_.setService<render::RenderSystem>(renderSystem_.get());
  // The step the renderer was made on: nothing changes here.
  renderSystem_->setQualityRule(
      render::graphicsChoiceFromStored(prefs_->getInt(quorvale::keys::kGraphics, 0)),
      !options.headless);
  renderHook_ = world_.addRenderHook([this] { renderSystem_->render(); });
  physics_ = std::make_unique<physics::PhysicsSystem>(world_);
  navigation_ = std::make_unique<nav::NavigationSystem>(world_);
  // Same inputs, same frames: headless runs take the walkable ground in a set number of frames
  // after its build started (a tenth of a second at 60 Hz); players never wait for it.
  navigation_->setTakeBuildsAfterFrames(options.headless ? 6 : 0);
  // Draws a physics body at its interpolated pose instead of its last tick. The pose holds
  // position and rotation alone, so the scale is taken from the lengths of the world matrix's
  // first three columns: a node stretched to twice its width has a first column of length 2. Nodes
  // without a pose return nothing.
  renderSystem_->setPoseProvider([this](const scene::Node& node) -> std::optional<glm::mat4> {
    const auto pose = physics_->interpolatedPose(node);
    if (!pose) return std::nullopt;
    const glm::mat4 placed = node.worldMatrix();
    const glm::vec3 scale(glm::length(glm::vec3(placed[0])), glm::length(glm::vec3(placed[1])),
                          glm::length(glm::vec3(placed[2])));
    return glm::scale(
        glm::translate(glm::mat4(1.0f), pose->position) * glm::mat4_cast(pose->rotation), scale);
  });
  openUi(paths);
  attachSaveNotice(world_, *prefs_);
  openPhoneAndAds(options);
  if (!options.headless) loadAsAPlayersWindow();
}

void GameServices::loadAsAPlayersWindow() {
  renderSystem_->setBuildBudget(8.0);   // a scene's scenery over frames
  world_.scenes().setBuildBudget(6.0);  // and its nodes before that, behind the loading screen
  if (uiRenderer_) uiRenderer_->setRasterizeInBackground(true);
  world_.scenes().setWaitForBackgroundReads(false);
}

void GameServices::openUi(const AssetPaths& paths) {
  ui_ = std::make_unique<ui::UiSystem>(world_);
  world_.setService<ui::UiSystem>(ui_.get());
  ui_->setWindowSize(windowPixels());
  // A sprite file that cannot be read is logged and the game goes on without it.
  for (const auto& e : sprites_.loadDir(paths.scenes / "sprites")) log::error(e);
  catalog_ = std::make_unique<GameAssetCatalog>(sprites_, *audio_);
  world_.scenes().setAssetCatalog(catalog_.get());
  // Without a renderer the UI still gets its layout and pointers, so scripts can tap controls;
  // what falls away is the drawing and the lookup of sprite sizes.
  if (!renderer_) return;
  uiRenderer_ = std::make_unique<ui_render::UiRenderer>(*renderer_, sprites_);
  ui_->setSpriteSizeLookup([this](std::string_view name) { return uiRenderer_->spriteSize(name); });
  // Set as an overlay on the render system, and the draw list is built at the time of drawing, so
  // it shows the UI as the frame left it.
  renderSystem_->setOverlay([this](render::Renderer&) { uiRenderer_->draw(ui_->buildDrawList()); });
}

void GameServices::openPhoneAndAds(const Options& options) {
  const auto phoneSettings = phone::PhoneSettings::resolve(prefs_.get());
  if (options.headless) {
    phone_ = std::make_unique<phone::RecordingPhone>(phoneSettings);
  } else {
#ifdef __EMSCRIPTEN__
    phone_ = std::make_unique<phone::WebPhone>(phoneSettings);
#else
    phone_ = std::make_unique<phone::SdlPhone>(phoneSettings);
#endif
  }
  phone_->setPictureFolder(dataDirFor(options) / "shares");
  world_.setService<phone::Phone>(phone_.get());
  ads::AdSettings adSettings = ads::AdSettings::fromPrefs(prefs_.get());
  // An explicit choice wins; otherwise a headless run shows no ads and a player gets the house
  // ads.
  adSettings.backend = !options.ads.empty() ? options.ads : (options.headless ? "off" : "house");
  ads_ = std::make_unique<ads::AdMediation>(ads::makeAdBackend(adSettings.backend), adSettings,
                                            prefs_.get());
  world_.setService<ads::AdMediation>(ads_.get());
  // Under a full-screen ad the game's sound stands still with its time.
  adsHook_ = ads::pumpEachFrame(world_, *ads_, [this](bool covered) {
    // Looked up at each call rather than captured, so a sound service that has been withdrawn is
    // simply skipped.
    if (auto* audio = world_.service<audio::AudioDevice>()) audio->setHeld(covered);
  });
  ads::attachHouseAdsView(world_, *ads_);
}

// Takes everything apart roughly in reverse. The pose provider goes first because it reads
// physics_, which is reset two steps later. The hooks go before the objects they call, and the
// world's service pointers are cleared while the services still exist, so nothing in the world is
// left pointing at a dead one. The world itself must outlive this object.
GameServices::~GameServices() {
  renderSystem_->setPoseProvider({});
  navigation_.reset();
  physics_.reset();
  world_.removeHook(renderHook_);
  world_.removeHook(adsHook_);
  world_.setService<ads::AdMediation>(nullptr);
  world_.setService<phone::Phone>(nullptr);
  world_.setService<ui::UiSystem>(nullptr);
  world_.setService<render::RenderSystem>(nullptr);
  world_.setService<audio::AudioDevice>(nullptr);
  world_.setService<input::Input>(nullptr);
  world_.setService<prefs::PrefStore>(nullptr);
  world_.setService<clock::Clock>(nullptr);
  world_.scenes().setAssetCatalog(nullptr);
  // GL objects go before the context that holds them.
  uiRenderer_.reset();
  renderSystem_.reset();
  renderer_.reset();
  window_.reset();
}

void GameServices::openAudio(const Options& options, const AssetPaths& paths) {
  // The sound output opens after the first frame is shown (startAfterFirstFrame): probing the
  // sound driver would only hold that frame back.
  if (!options.headless) {
    auto mixer = audio::MixerAudioDevice::openLater();
    mixer_ = mixer.get();
    audio_ = std::move(mixer);
  }
  // Reached by headless runs, and also if no mixer came back. The recording device then stands in,
  // so audio_ is set from here on.
  if (!audio_) {
    auto recording = std::make_unique<audio::RecordingAudioDevice>();
    recording_ = recording.get();
    // Nothing in the game reads the event list, and a long run would keep every sound.
    recording->setKeepEvents(false);
    audio_ = std::move(recording);
  }
  const std::size_t loaded = audio_->loadClipsFromDir(paths.generated / "sounds");
  // Missing clips are worth a warning but do not stop the game.
  if (loaded == 0)
    log::warningf("no sound clips found in {}", (paths.generated / "sounds").string());
  world_.setService<audio::AudioDevice>(audio_.get());
}

void GameServices::openWindow(const Options& options, bool wantPictures) {
  // Stored before the early return, because windowPixels() falls back to it when there is no
  // window.
  headlessSize_ = {options.width, options.height};
  if (options.headless && !wantPictures) return;
  // Must be set before SDL starts its video. The final 0 leaves a driver already chosen in the
  // environment as it is.
  if (options.headless) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  render::WindowConfig config;
  config.width = options.width;
  config.height = options.height;
  config.fullscreen = options.fullscreen;
  config.hidden = options.headless;
  // A headless run should go as fast as it can, not at the pace of a display.
  config.vsync = !options.headless;
#ifdef __EMSCRIPTEN__
  config.gles = true;       // WebGL 2 is OpenGL ES 3.0
  config.resizable = true;  // the canvas follows the page's size
#endif
  std::string error;
  window_ = render::Window::create(config, &error);
  // Not fatal at this point: a headless run goes on without pictures, and a windowed one is ended
  // by runWindowed() when it finds no window.
  if (!window_) {
    log::warningf("no window ({}); running without pictures", error);
    return;
  }
  // Made on the step it will draw at, so the first frame does not wait for another step's
  // shaders and shadow map.
  render::GlRendererOptions rendererOptions;
  // Uses the same stored choice and the same windowed flag as the quality rule set in the
  // constructor; the two must stay in step, or the renderer would be made on one step and changed
  // to another.
  rendererOptions.quality = render::startingQuality(
      render::graphicsChoiceFromStored(prefs_->getInt(quorvale::keys::kGraphics, 0)),
      !options.headless, window_->deviceName(), render::drawingThreads());
  rendererOptions.worldProgramsLater = !options.headless;  // the splash draws no world
  renderer_ = render::GlRenderer::create(*window_, rendererOptions, &error);
  if (!renderer_) log::warningf("no renderer ({}); running without pictures", error);
}

void GameServices::startAfterFirstFrame() {
  // The windowed loop calls this after every frame; the flag lets the work happen once.
  if (startedAfterFirstFrame_) return;
  startedAfterFirstFrame_ = true;
  // The textures' worker would take the processor from the first frame on a two-core phone.
  if (renderer_) renderer_->prepareAhead();
  if (mixer_ != nullptr) mixer_->openOutput();
}

glm::vec2 GameServices::windowPixels() const {
  if (window_) return glm::vec2(window_->windowSize());
  return glm::vec2(headlessSize_);
}

// Passes the current size and pointers to the UI before the world runs, so a button pressed this
// frame is known to the components' own steps.
void GameServices::beginFrame() {
  const glm::vec2 size = windowPixels();
  // The drawable size can be larger than the window size on a dense screen, so both are given.
  // Pointers and UI layout use the window size.
  if (window_) renderSystem_->setViewport(window_->drawableSize(), window_->windowSize());
  std::vector<ui::PointerState> pointers;
  for (const input::Pointer& p : input_->pointers()) {
    pointers.push_back({p.id, p.position, p.wentDown, p.held, p.wentUp});
  }
  ui_->update(size, pointers);
}

void GameServices::endFrame(double seconds) {
  // Starts the next input frame after the world has run. Presses made between frames, as tapNode()
  // makes them, are therefore still there when beginFrame() reads the pointers.
  input_->beginFrame();
  // The recording device has no output to keep time, so it is moved on by the frame's own step.
  if (recording_) recording_->advanceTime(seconds);
}

// Checks whether a finger could reach the node and fills `rect` on success alone. The checks go
// from hidden to covered, so a script gets the most basic reason first.
std::string GameServices::touchableRect(const scene::Node& node, bool needsInteractable,
                                        ui::Rect& rect) const {
  if (!node.shownInHierarchy()) return node.path() + " is hidden";
  const auto found = ui_->screenRect(node);
  if (!found) return node.path() + " is not on a canvas";
  // The Button test limits this refusal to buttons; other nodes pass even when interaction was
  // asked for.
  if (needsInteractable && !ui::buttonInteractable(node) && node.getComponent<ui::Button>()) {
    return node.path() + " is not interactable";
  }
  if (!ui_->reachable(node)) return node.path() + " is covered by something else";
  rect = *found;
  return {};
}

std::string GameServices::tapNode(scene::Node& node, const std::function<void()>& frame) {
  if (!scripted_) return "taps come from the mouse in a windowed run";
  ui::Rect rect;
  if (std::string error = touchableRect(node, true, rect); !error.empty()) return error;
  const glm::vec2 centre(rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f);
  // Press and release each get a frame of their own, so the UI sees the pointer go down and then
  // come up. A node at x 100 with width 40 is touched at x 120.
  scripted_->pointerDown(input::kMousePointer, centre);
  frame();
  scripted_->pointerUp(input::kMousePointer);
  frame();
  return {};
}

std::string GameServices::pressNode(scene::Node& node, bool down) {
  if (!scripted_) return "presses come from the mouse in a windowed run";
  const std::string path = node.path();
  // A release skips the touch checks: a control that was hidden or covered while held can still be
  // let go. The node's path is the key, so it must be the same at press and release.
  if (!down) {
    const auto it = pressed_.find(path);
    if (it == pressed_.end()) return path + " is not pressed";
    scripted_->pointerUp(it->second);
    pressed_.erase(it);
    return {};
  }
  if (pressed_.count(path)) return path + " is already pressed";
  ui::Rect rect;
  if (std::string error = touchableRect(node, false, rect); !error.empty()) return error;
  // A new finger for every press (never reused, so a release and a press in one frame stay two
  // touches), and several controls can be held at once like on a phone.
  const input::PointerId finger = nextFinger_++;
  pressed_[path] = finger;
  scripted_->pointerDown(finger, {rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f});
  return {};
}

std::string GameServices::dragNode(scene::Node& node, glm::vec2 canvasDelta, double seconds,
                                   double frameSeconds, const std::function<void()>& frame) {
  if (!scripted_) return "drags come from the mouse in a windowed run";
  ui::Rect rect;
  if (std::string error = touchableRect(node, false, rect); !error.empty()) return error;
  const auto canvas = ui_->canvasRect(node);
  // The distance is given in canvas units. If the canvas is 300 pixels wide on screen and 150
  // units across, a unit is 2 pixels and a drag of 10 units moves the pointer 20. Without a usable
  // canvas a unit counts as one pixel.
  const float pixelsPerUnit = canvas && canvas->width > 0.0f ? rect.width / canvas->width : 1.0f;
  const glm::vec2 start(rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f);
  const glm::vec2 delta = canvasDelta * pixelsPerUnit;
  // Rounds up to whole frames, at least one. Half a second at 60 frames a second is 30 steps; the
  // small subtraction stops a rounding error just above 30 from making it 31. The press and the
  // release add a frame each.
  const int steps = std::max(1, static_cast<int>(std::ceil(seconds / frameSeconds - 1e-9)));
  const input::PointerId finger = nextFinger_++;
  scripted_->pointerDown(finger, start);
  frame();
  for (int i = 1; i <= steps; ++i) {
    const float done = static_cast<float>(i) / static_cast<float>(steps);
    // Worked out from the start each time rather than added up, so errors do not build and the
    // last step ends at the full distance.
    scripted_->pointerMove(finger, start + delta * done);
    frame();
  }
  scripted_->pointerUp(finger);
  frame();
  return {};
}

std::string GameServices::scriptKey(const std::string& name, bool down) {
  if (!scripted_) return "keys come from the keyboard in a windowed run";
  const auto key = input::keyFromName(name);
  if (!key) return "unknown key " + name;
  // The key stays down until a second call releases it, and no frame is run here; the script
  // decides how long it is held.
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

std::string GameServices::screenshot(const std::string& file) {
  if (!renderer_) return "no pictures in this run (the renderer could not start)";
  // Reads back what was last drawn, so at least one frame must have run.
  const render::Image picture = renderer_->readPixels();
  if (picture.empty()) return "the renderer has no picture yet (run a frame first)";
  if (!render::savePng(file, picture)) return "cannot write " + file;
  return {};
}

std::optional<std::string> GameServices::labelText(scene::Node& node) const {
  if (const auto* label = node.getComponent<ui::Label>()) return label->text();
  return std::nullopt;
}

std::optional<std::pair<std::string, std::string>> GameServices::prefText(
    const std::string& key) const {
  const auto value = prefs_->value(key);
  if (!value) return std::nullopt;
  // Gives the value as text together with the name of its type, so a script can tell the number 5
  // from the text "5".
  return std::pair{prefs::valueText(*value), std::string(prefs::typeName(prefs::typeOf(*value)))};
}

}  // namespace qv::app
