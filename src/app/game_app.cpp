/*
 * Builds the world and its services, loads the start scene and runs frames until the game should
 * stop. Headless runs follow a script or a frame count with a fixed time step; windowed runs read
 * events and measure real time. Both go through runFrame(), which lets the UI read the pointers,
 * steps the world, ends the input frame and swaps the picture. Exit code 2 means the game could
 * not start and 1 that an output file could not be written, while a script brings its own code.
 */
#include "app/game_app.h"

#include <fmt/format.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string_view>

#include "app/game_services.h"
#include "app/script_host.h"
#include "core/game_controller.h"
#include "core/register_core.h"
#include "gameplay/register_gameplay.h"
#include "menus/register_menus.h"
#include "platform/audio/audio_source.h"
#include "platform/automation/script_runner.h"
#include "platform/log/log.h"
#include "platform/nav/register_nav_components.h"
#include "platform/physics/register_physics_components.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/register_ui.h"
#include "platform/vehicle/register_vehicle_components.h"
#include "selection/register_selection.h"
#include "ui/register_game_ui.h"
#ifdef __EMSCRIPTEN__
#include "app/browser_frames.h"
#include "app/page_hooks.h"
#endif

namespace qv::app {
namespace {

// N for a scene named "MissionN", N from 1.
std::optional<std::int32_t> missionOfScene(std::string_view scene) {
  constexpr std::string_view kPrefix = "Mission";
  if (!scene.starts_with(kPrefix)) return std::nullopt;
  const std::string_view digits = scene.substr(kPrefix.size());
  std::int32_t n = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // The digits must reach the end of the name: "Mission12" gives 12, while "Mission", "Mission3b"
  // and "Mission0" give nothing.
  if (ec != std::errc() || end != digits.data() + digits.size() || n < 1) return std::nullopt;
  return n;
}

}  // namespace

void registerAllComponents(scene::TypeRegistry& registry) {
  audio::registerAudioComponents(registry);
  render::registerRenderComponents(registry);
  ui::registerUiComponents(registry);
  physics::registerPhysicsComponents(registry);
  vehicle::registerVehicleComponents(registry);
  nav::registerNavComponents(registry);
  quorvale::registerCoreComponents(registry);
  quorvale::registerGameUiComponents(registry);
  quorvale::registerGameplayComponents(registry);
  quorvale::registerMenuComponents(registry);
  quorvale::registerSelectionComponents(registry);
}

// paths_ is found from options_, which works because options_ is declared first and so is filled
// first.
GameApp::GameApp(Options options, const std::filesystem::path& executable)
    : options_(std::move(options)), paths_(findAssetPaths(options_.assets, executable)) {
  // Must come before the services are made, because they open the preferences in options_.dataDir.
  // A replay thus leaves the player's own data alone.
  if (!options_.replay.empty()) {
    throwawayData_ = makeThrowawayDataDir();
    options_.dataDir = throwawayData_.string();
  }
  // The world keeps a pointer to the registry, so the component types are in place before it is
  // made.
  registerAllComponents(registry_);
  world_ = std::make_unique<scene::World>(&registry_);
  services_ = std::make_unique<GameServices>(options_, paths_, *world_);
  useAssetPaths(world_->scenes(), paths_);
  world_->scenes().setWaitForBackgroundReads(options_.headless);
  world_->setPhaseTiming(!options_.frameStats.empty());
  if (!options_.frameStats.empty()) {
    // The hook runs before the frame's own sample is added, which is what noteSceneSwap() counts
    // on.
    world_->scenes().addSceneLoadedHook(
        [this](const std::string& scene) { frameStats_.noteSceneSwap(scene); });
  }
}

GameApp::~GameApp() {
  // The nodes go first, while the services their components reach still exist; then the
  // services, which unhook themselves from the world; then the world.
  world_->destroyAllNodes();
  services_.reset();
  world_.reset();
  // Done last, once the services that use the folder are gone. The error_code form keeps a failed
  // removal from throwing out of the destructor.
  if (!throwawayData_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(throwawayData_, ignored);
  }
}

int GameApp::loadStartScene() {
  auto& scenes = world_->scenes();
  if (auto errors = scenes.readSceneList(); !errors.empty()) {
    for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    return 2;
  }
  if (scenes.sceneList().empty()) {
    std::fprintf(stderr, "the scene list is empty\n");
    return 2;
  }
  // Without a scene option the game starts at the first entry of the list.
  const std::string start = options_.scene.empty() ? scenes.sceneList().front() : options_.scene;
  // A mission scene started directly plays the level and vehicle asked for, as if the level
  // selection and the garage had chosen them.
  if (options_.level || options_.vehicle) {
    // Set before loadNow(), so the scene's components find the choice when they are created.
    auto& controller = quorvale::Game_Controller::Instance();
    if (options_.level) controller.selected_Level = *options_.level;
    if (options_.vehicle) controller.selected_vechicle = *options_.vehicle;
  }
  // The mission too, so that what the level earns is kept under its own mission.
  if (const auto mission = missionOfScene(start)) {
    quorvale::Game_Controller::Instance().selected_Mission = *mission;
  }
  const auto errors = scenes.loadNow(start);
  for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
  return errors.empty() ? 0 : 2;
}

// Runs one frame and, when stats are wanted, splits its time into phases. The world reports its
// phases in seconds, the samples are in milliseconds.
void GameApp::runFrame(double seconds) {
  using Clock = std::chrono::steady_clock;
  const auto ms = [](Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
  };
  const Clock::time_point start = Clock::now();
  services_->beginFrame();
  const Clock::time_point uiDone = Clock::now();
  world_->frame(static_cast<float>(seconds));
  services_->endFrame(seconds);
  const Clock::time_point worldDone = Clock::now();
  if (!options_.headless) {
    // A run without a renderer or window still gets here, so the window is tested.
    if (render::Window* window = services_->window()) window->swapBuffers();
  }
  if (options_.frameStats.empty()) return;
  const Clock::time_point end = Clock::now();
  const scene::World::PhaseTimes& phases = world_->lastPhaseTimes();
  FrameTimes f;
  f.total = ms(end - start);
  f.ui = ms(uiDone - start);
  f.update = phases.update * 1000.0;
  f.physics = phases.physics * 1000.0;
  f.end = phases.other * 1000.0;
  // The rest of the world's frame is the drawing hooks, and then the swap.
  f.draw =
      std::max(0.0, ms(worldDone - uiDone) - f.update - f.physics - f.end) + ms(end - worldDone);
  // Tested before the sample is added, so it holds for the first timed frame alone; the swap is
  // already over by then.
  if (frameStats_.size() == 0) {
    frameStats_.setFirstFrameDone(millisSinceProcessStart(), wallClockMillis());
  }
  frameStats_.add(f);
}

int GameApp::finish(int code) {
  if (options_.frameStats.empty()) return code;
  if (const std::string error = frameStats_.write(options_.frameStats); !error.empty()) {
    std::fprintf(stderr, "quorvale: %s\n", error.c_str());
    // A failed write turns success into 1 but does not hide an earlier failure code.
    return code == 0 ? 1 : code;
  }
  return code;
}

int GameApp::runHeadless() {
  if (!options_.script.empty()) {
    const automation::Script script = automation::readScript(options_.script);
    // The script decides when frames run, through the callback, so the frame count and the final
    // screenshot option are not used on this path.
    GameScriptHost host(
        *world_, *services_, [this] { runFrame(options_.dt); }, options_.dt);
    const automation::ScriptResult result = automation::runScript(script, host);
    if (result.exitCode != 0) std::fprintf(stderr, "%s\n", result.message.c_str());
    return result.exitCode;
  }
  const long frames = options_.frames.value_or(600);
  for (long i = 0; i < frames; ++i) runFrame(options_.dt);
  if (!options_.screenshot.empty()) {
    // Taken after the last frame, since the renderer has no picture before one was drawn.
    const std::string error = services_->screenshot(options_.screenshot);
    if (!error.empty()) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}

int GameApp::run() {
  if (!options_.replay.empty()) return runReplay();
  // A scene that fails to load ends the run before any frame, so no stats are written.
  if (const int code = loadStartScene(); code != 0) return code;
  return finish(options_.headless ? runHeadless() : runWindowed());
}

// The state the windowed frames carry from one to the next.
struct GameApp::WindowedLoop {
  render::Window* window = nullptr;
  input::SdlInputBackend* input = nullptr;
  // True while the sound is paused by the loss of focus, so the pause state is saved once per
  // absence and not overwritten on the next frame.
  bool pausedByFocus = false;
  bool pauseBefore = false;
  Uint64 last = 0;
  long frames = 0;
};

int GameApp::runWindowed() {
  render::Window* window = services_->window();
  input::SdlInputBackend* input = services_->sdlInput();
  if (!window || !input) {
    std::fprintf(stderr, "quorvale: no window could be opened (try --headless)\n");
    return 2;
  }
  // Kept in the object rather than on the stack, because in the web build the stack is gone when
  // later frames use it.
  loop_ = std::make_unique<WindowedLoop>();
  loop_->window = window;
  loop_->input = input;
  // Started here so the first frame's step does not include the loading time.
  loop_->last = SDL_GetPerformanceCounter();
#ifdef __EMSCRIPTEN__
  // The browser calls the frames from its animation callback; this returns to it at once.
  exposeToPage(*world_, *services_);
  runBrowserFrames([this] { return windowedFrame(); });
#else
  while (windowedFrame()) {
  }
#endif
  if (!options_.screenshot.empty()) {
    const std::string error = services_->screenshot(options_.screenshot);
    if (!error.empty()) std::fprintf(stderr, "%s\n", error.c_str());
  }
  return 0;
}

bool GameApp::windowedFrame() {
  WindowedLoop& loop = *loop_;
  render::Window* window = loop.window;
  input::SdlInputBackend* input = loop.input;
  audio::AudioDevice& audio = services_->audio();
  // Checked before the work, so a limit of 0 runs no frame and a limit of N runs exactly N.
  if (options_.frames && loop.frames >= *options_.frames) return false;
  window->pollEvents([&](const SDL_Event& e) {
    input->handleEvent(e);
    // Key repeats are ignored, otherwise holding F11 would flip the window back and forth.
    if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_F11) {
      window->toggleFullscreen();
    }
  });
  if (window->quitRequested() || services_->phone().quitRequested()) return false;
  const bool away = !window->hasFocus() || window->isMinimised();
  // Sound stops while the player is elsewhere; the game's own pause is put back after.
  if (away && !loop.pausedByFocus) {
    // If the game had already paused the sound, it stays paused when the player comes back.
    loop.pauseBefore = audio.globalPaused();
    audio.setGlobalPause(true);
    loop.pausedByFocus = true;
  } else if (!away && loop.pausedByFocus) {
    audio.setGlobalPause(loop.pauseBefore);
    loop.pausedByFocus = false;
  }
  if (window->events().resized)
    input->setWindowSize(window->windowSize().x, window->windowSize().y);
  const Uint64 now = SDL_GetPerformanceCounter();
  // Ticks divided by ticks per second give the real seconds since the last frame.
  const double dt =
      static_cast<double>(now - loop.last) / static_cast<double>(SDL_GetPerformanceFrequency());
  loop.last = now;
  // Comes after the events and before runFrame(), so the frame works with this moment's input.
  input->update(static_cast<float>(dt));
  runFrame(dt);
  services_->startAfterFirstFrame();
  // The swap may not wait for the display while minimised; the sleep keeps the loop from spinning
  // a processor core.
  if (window->isMinimised()) SDL_Delay(16);
  ++loop.frames;
  return true;
}

}  // namespace qv::app
