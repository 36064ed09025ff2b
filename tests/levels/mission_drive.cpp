/*
 * Plays a mission level headless and measures the result. A MissionSession owns a temporary data
 * folder, a world and its services, and advances them by one fixed step per frame.
 * driveMissionLevel builds a session and hands it to driveLoadedLevel, which feeds the car's state
 * to a RouteFollower and turns its commands into key presses until a result panel shows or time
 * runs out. replayInFreshScene instead gives a recording to the scene's RunRecorder. The selected
 * mission, level and vehicle live in a process-wide controller, so building another session
 * replaces the selection of an earlier one.
 */
#include "mission_drive.h"

#include <fmt/format.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <string_view>

#include "app/game_app.h"
#include "app/game_services.h"
#include "camera_watch.h"
#include "core/game_controller.h"
#include "core/process_statics.h"
#include "gameplay/playe_score_handler.h"
#include "gameplay/run_recorder.h"
#include "platform/prefs/pref_store.h"
#include "platform/replay/replay_file.h"
#include "platform/scene/node.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/ui/image.h"
#include "platform/vehicle/pad_button.h"
#include "platform/vehicle/vehicle_controller.h"
#include "route_follower.h"

namespace qv::levels {
namespace {

constexpr float kCompleteDelay = 1.2f;  // completion signal -> level-complete panel
constexpr const char* kPadRoot = "/HUD/Pad/";

// A pad button held through its key so that, on average, its eased amount is what the driver
// wants: the key goes down whenever the amount delivered so far falls short, and up when it
// runs ahead (a duty cycle, as a thumb would press a button for a gentle turn).
struct PadKey {
  const char* node;
  const char* key;
  vehicle::PadButton* button = nullptr;
  bool down = false;
  float owed = 0.0f;  // wanted minus delivered, summed over the frames

  // Example: 0.3 is wanted and the button reads 0, so owed becomes 0.3 and the key goes down. If
  // the button then reads 0.8, owed falls to -0.2 and the key is released. Near 0 and near 1 the
  // key is simply up or down and the debt is cleared.
  void track(app::GameServices& services, float wanted) {
    const float now = button ? button->input() : 0.0f;
    bool press = false;
    if (wanted >= 0.98f) {
      press = true;
      owed = 0.0f;
    } else if (wanted > 0.02f) {
      // The clamp keeps a long shortfall or excess from holding the key in the wrong state long
      // after the driver's wish has changed.
      owed = std::clamp(owed + wanted - now, -0.5f, 0.5f);
      press = owed > 0.0f;
    } else {
      owed = 0.0f;
    }
    // Key events go out only on a change; down remembers the last state sent.
    if (press != down) {
      services.scriptKey(key, press);
      down = press;
    }
  }
};

// QV_LEVEL_VEHICLE=I drives garage vehicle I (from 0, in the garage's order) instead of vehicle
// 0, for trying every level with each car. Empty error when the variable is unset or an index.
struct VehicleChoice {
  int index = 0;
  std::string error;
};

VehicleChoice vehicleToDrive() {
  const char* text = std::getenv("QV_LEVEL_VEHICLE");
  if (text == nullptr || *text == '\0') return {};
  const std::string_view view(text);
  int index = -1;
  const auto [end, ec] = std::from_chars(view.data(), view.data() + view.size(), index);
  // The whole text must be one number: "2x" stops short of the end, an overflow sets ec, and "-1"
  // parses but is below 0. The index is not compared with the garage here; driveLoadedLevel
  // reports a vehicle node it cannot find.
  if (ec != std::errc() || end != view.data() + view.size() || index < 0) {
    return {0, fmt::format("QV_LEVEL_VEHICLE is \"{}\", not a vehicle index from 0", view)};
  }
  return {index, ""};
}

// The car's place in the bay of the level shown, as the outcome records it.
void measureInBay(scene::World& world, const scene::Node& car, int level, DriveOutcome& out) {
  const scene::Node* bay = world.find(fmt::format("/Levels/Level{}/ParkingBay", level));
  // Without a bay the outcome keeps its default measurements.
  if (bay == nullptr) return;
  if (const scene::Node* lit = bay->findChild("LinesLit")) out.linesLit = lit->shownInHierarchy();
  // The inverse rotation takes world vectors into the bay's own axes, so the offsets mean across
  // and along whichever way the bay faces.
  const glm::quat toBay = glm::inverse(bay->rotation());
  const glm::vec3 d = toBay * (car.position() - bay->position());
  const glm::vec3 f = toBay * car.forward();
  out.offsetAcross = d.x;
  out.offsetAlong = d.z;
  const float skew = glm::degrees(std::atan2(f.x, f.z));
  // Nose-in and backed-in parking count alike: a skew of 178 degrees gives min(178, 2) = 2.
  out.skewDeg = std::min(std::abs(skew), 180.0f - std::abs(skew));
}

// The follower works on the ground plane, so height is dropped and the forward vector, +z in the
// car's frame, is flattened and scaled back to length 1.
CarState stateOf(const vehicle::VehicleController& car, const scene::Node& node) {
  const glm::vec3 p = node.position();
  const glm::vec3 f = node.rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
  return {{p.x, p.z}, glm::normalize(glm::vec2(f.x, f.z)), car.speedKmh()};
}

}  // namespace

struct MissionSession::Folder {
  std::filesystem::path path;
  Folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qv_levels_XXXXXX").string();
    // mkdtemp writes the final name into the pattern's own buffer, hence the mutable string. On
    // failure path stays empty and the destructor removes nothing.
    if (mkdtemp(pattern.data()) != nullptr) path = pattern;
  }
  ~Folder() {
    // The error_code overload reports a failed removal without throwing, which matters in a
    // destructor.
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
};

MissionSession::MissionSession(int mission, int level, bool pictures, glm::ivec2 size)
    : folder_(std::make_unique<Folder>()), registry_(std::make_unique<scene::TypeRegistry>()) {
  // Statics left by an earlier session in this process are cleared before anything new is built.
  quorvale::resetProcessStatics();
  app::Options options;
  options.headless = true;
  options.dataDir = (folder_->path / "data").string();
  options.width = size.x;
  options.height = size.y;
  if (pictures) options.screenshot = "wanted";  // keeps the renderer drawing every frame
  const app::AssetPaths paths =
      app::findAssetPaths(QV_SOURCE_DIR "/assets", QV_BUILD_DIR "/quorvale");
  app::registerAllComponents(*registry_);
  world_ = std::make_unique<scene::World>(registry_.get());
  services_ = std::make_unique<app::GameServices>(options, paths, *world_);
  app::useAssetPaths(world_->scenes(), paths);
  world_->scenes().setWaitForBackgroundReads(true);
  // The selection has to be in place before loadNow, because the level sets itself up from it.
  auto& controller = quorvale::Game_Controller::Instance();
  controller.selected_Mission = mission;
  controller.selected_Level = level;
  const VehicleChoice choice = vehicleToDrive();
  // A bad vehicle choice returns before any scene is loaded, so callers must check error() before
  // using the world.
  if (!choice.error.empty()) {
    error_ = choice.error;
    return;
  }
  controller.selected_vechicle = choice.index;
  const auto errors = world_->scenes().loadNow(fmt::format("Mission{}", mission));
  if (!errors.empty()) error_ = errors.front();
}

// The order matters: nodes go while the services still exist, and the services go before the world
// they were given by reference. The registry, which the world points to, is a member and outlives
// this body.
MissionSession::~MissionSession() {
  world_->destroyAllNodes();
  services_.reset();
  world_.reset();
  quorvale::resetProcessStatics();
}

// The step is the same constant for world and services, so a run's length is counted in simulated
// time, not in how fast the machine is.
void MissionSession::frame() {
  services_->beginFrame();
  world_->frame(kFrameSeconds);
  services_->endFrame(kFrameSeconds);
}

DriveOutcome driveMissionLevel(int mission, const levelgen::LevelPlan& level, float seconds) {
  // QV_LEVEL_PICTURES=DIR keeps a 1280x720 picture of each level once the car has stopped in
  // the bay and one of its level-complete panel, for looking the layouts over; the runs are
  // the same without it, only slower. QV_LEVEL_PICTURE_SIZE=WxH draws them at another size.
  const char* pictures = std::getenv("QV_LEVEL_PICTURES");
  glm::ivec2 size{1280, 720};
  if (const char* text = std::getenv("QV_LEVEL_PICTURE_SIZE")) {
    glm::ivec2 asked{0, 0};
    // Both numbers must be read and be positive: "1920x" yields only one, so the default size
    // stays.
    if (std::sscanf(text, "%dx%d", &asked.x, &asked.y) == 2 && asked.x > 0 && asked.y > 0) {
      size = asked;
    }
  }
  MissionSession session(mission, level.number, pictures != nullptr, size);
  if (!session.error().empty()) {
    DriveOutcome out;
    out.error = session.error();
    return out;
  }
  return driveLoadedLevel(
      session.world(), session.services(), level, seconds, [&session] { session.frame(); },
      pictures, mission);
}

// Nothing is driven here: the recorder plays the ticks while frames pass. The loop ends when the
// recorder reports an end position or the frame budget is spent, and in the second case
// endPosition stays empty.
ReplayOutcome replayInFreshScene(const replay::Recording& recording, float seconds) {
  ReplayOutcome out;
  MissionSession session(recording.info.mission, recording.info.level);
  if (!session.error().empty()) {
    out.error = session.error();
    return out;
  }
  auto* recorder = session.world().findComponent<quorvale::RunRecorder>(true);
  if (recorder == nullptr) {
    out.error = "the scene has no RunRecorder";
    return out;
  }
  recorder->play(recording);
  const int most = static_cast<int>(seconds / MissionSession::kFrameSeconds);
  while (out.frames < most && !recorder->playedTo()) {
    session.frame();
    ++out.frames;
  }
  out.endPosition = recorder->playedTo();
  out.error = recorder->refusal();
  return out;
}

// The caller loads the scene and supplies frame, so it can sample the world after each step, as
// the ghost test does with the lamps. The mission argument serves only to name picture files.
DriveOutcome driveLoadedLevel(scene::World& world, app::GameServices& services,
                              const levelgen::LevelPlan& level, float seconds,
                              const std::function<void()>& frame, const char* pictures,
                              int mission) {
  DriveOutcome out;
  // Read before the first frame, so that comparing it with coinsAfter shows what the run earned.
  out.coinsBefore = services.prefs().getInt("MyGold", 0);

  // The car the level set up: the selection's vehicle (the garage leaves the controller's
  // choice alone until the player steps to another vehicle).
  const int vehicle = quorvale::Game_Controller::Instance().selected_vechicle;
  scene::Node* carNode = world.find(fmt::format("/Vehicles/Vehicle{}", vehicle));
  auto* car = carNode ? carNode->getComponent<vehicle::VehicleController>() : nullptr;
  scene::Node* complete = world.find("/HUD/Complete");
  scene::Node* failed = world.find("/HUD/Failed");
  if (!car || !complete || !failed) {
    out.error =
        fmt::format("the scene has no /Vehicles/Vehicle{} car or no result panels", vehicle);
    return out;
  }
  std::array<PadKey, 4> pad{PadKey{"Gas", "Up"}, PadKey{"Brake", "Down"},
                            PadKey{"Buttons/Left", "Left"}, PadKey{"Buttons/Right", "Right"}};
  for (PadKey& k : pad) {
    if (scene::Node* n = world.find(std::string(kPadRoot) + k.node)) {
      k.button = n->getComponent<vehicle::PadButton>();
    }
  }
  const vehicle::VehicleSpec& handling = car->handling;
  // The route follower gets the wheelbase and steering limits of the car actually selected, so
  // another vehicle is steered by its own geometry.
  RouteFollower driver(level.start.at, level.route,
                       {handling.wheelbase, handling.maxSteerDeg, handling.steerAtSpeedDeg,
                        handling.steerNarrowingKmh});

  float elapsed = 0.0f;
  bool pictured = false;
  CameraWatch camera(pictures == nullptr);
  bool midPictured = false;
  constexpr float kMidDrivePicture = 6.0f;  // seconds into the drive: on the way to the bay
  while (elapsed < seconds) {
    // The command comes from the state left by the last frame, and its keys are set before frame()
    // so that this step already sees them.
    const DriverCommand cmd = driver.drive(stateOf(*car, *carNode));
    pad[0].track(services, cmd.gas);
    pad[1].track(services, cmd.brake);
    // Signed steering is split over two buttons: -0.4 asks 0.4 of Left and 0 of Right.
    pad[2].track(services, std::max(-cmd.steer, 0.0f));
    pad[3].track(services, std::max(cmd.steer, 0.0f));
    frame();
    elapsed += MissionSession::kFrameSeconds;
    camera.afterFrame(world, elapsed);
    if (pictures != nullptr && !midPictured && elapsed >= kMidDrivePicture) {
      midPictured = true;
      const std::string file =
          fmt::format("{}/mission{}_level{:02}_mid.png", pictures, mission, level.number);
      // A failed picture is noted in error but does not stop the drive.
      if (const std::string e = services.screenshot(file); !e.empty()) out.error = e;
    }
    if (pictures != nullptr && driver.finished() && !pictured) {
      pictured = true;
      const std::string file =
          fmt::format("{}/mission{}_level{:02}.png", pictures, mission, level.number);
      if (const std::string e = services.screenshot(file); !e.empty()) out.error = e;
    }
    out.completePanel = complete->shownInHierarchy();
    out.failedPanel = failed->shownInHierarchy();
    if (out.completePanel || out.failedPanel) break;
  }
  // These extra frames are not added to elapsed, so parkedAt comes out the same as without
  // pictures.
  if (pictures != nullptr && out.completePanel) {
    // The panel as the player sees it once it has settled: its figures and stars.
    for (int i = 0; i < 30; ++i) frame();
    const std::string file =
        fmt::format("{}/mission{}_level{:02}_complete.png", pictures, mission, level.number);
    if (const std::string e = services.screenshot(file); !e.empty()) out.error = e;
  }
  // The panel trails the completion signal, so a panel seen at 21.2 s means parked at 20.0 s.
  // Without the panel parkedAt keeps its default.
  if (out.completePanel) out.parkedAt = elapsed - kCompleteDelay;
  measureInBay(world, *carNode, level.number, out);
  out.hurdleHits = quorvale::PlayeScore_Handler::count;
  out.coinsAfter = services.prefs().getInt("MyGold", 0);
  out.routeDone = driver.finished();
  out.cameraInsideFrames = camera.insideFrames();
  out.cameraInside = camera.firstInside();
  if (auto* recorder = world.findComponent<quorvale::RunRecorder>(true)) {
    // An unfinished run leaves the recording at its default, which tests can recognise by its
    // empty ticks.
    if (recorder->finished()) out.recording = recorder->recording();
  }
  const auto& selection = quorvale::Game_Controller::Instance();
  // The file is read back from the data folder, so this is true only if a best run for the
  // selected mission and level can really be loaded.
  out.bestRunKept = replay::loadRecording(replay::bestRunPath(services.prefs().path().parent_path(),
                                                              selection.selected_Mission,
                                                              selection.selected_Level))
                        .recording.has_value();
  if (scene::Node* bar = world.find("/StatusHud/Health/Track/Fill")) {
    if (auto* image = bar->getComponent<ui::Image>()) out.health = image->fillAmount();
  }
  return out;
}

}  // namespace qv::levels
