#include "gameplay/ghost_car.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/game_controller.h"
#include "core/saved_state_keys.h"
#include "gameplay/gameplay_canvas_panel.h"
#include "gameplay/replay_mode.h"
#include "gameplay/run_recorder.h"
#include "platform/log/log.h"
#include "platform/physics/physics_system.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/mesh_renderer.h"
#include "platform/replay/replay_file.h"
#include "platform/scene/node.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"
#include "platform/vehicle/player_vehicle_spawned.h"
#include "platform/vehicle/vehicle_controller.h"

namespace quorvale {

namespace physics = qv::physics;
namespace replay = qv::replay;
using qv::render::MeshRenderer;
using qv::scene::Node;
using qv::vehicle::VehicleController;

namespace {

constexpr std::size_t kStartTick = 5;
constexpr float kGlow = 0.22f;  // of the tint, lit or not: the ghost stays seen

// Where the level setup puts the car: the level node's second child.
std::optional<physics::Pose> levelStart(const GamePlayCanvasPanel& hud, std::int32_t level) {
  if (level < 1 || static_cast<std::size_t>(level) > hud.Levels.size()) return std::nullopt;
  const Node* node = hud.Levels[static_cast<std::size_t>(level - 1)].getIfAlive();
  if (node == nullptr || node->childCount() < 2) return std::nullopt;
  const Node& start = node->child(1);
  return physics::Pose{start.position(), start.rotation()};
}

// Most of the way to the tint, so the copy reads as the ghost and not as another car.
qv::Color ghostly(const qv::Color& c, const qv::Color& tint, float opacity) {
  constexpr float kTint = 0.65f;
  auto mix = [](float a, float b) { return a + (b - a) * kTint; };
  return {mix(c.r, tint.r), mix(c.g, tint.g), mix(c.b, tint.b), opacity};
}

bool isLight(const Node& node, const VehicleController& car) {
  return &node == car.brakeLights.getIfAlive() || &node == car.reverseLights.getIfAlive();
}

int wheelIndex(const Node& node, const VehicleController& car) {
  for (std::size_t i = 0; i < car.wheels.size() && i < qv::vehicle::kWheelCount; ++i) {
    if (car.wheels[i].getIfAlive() == &node) return static_cast<int>(i);
  }
  return -1;
}

void setLocalPose(Node& node, const physics::Pose& pose) {
  node.setLocalPosition(pose.position);
  node.setLocalRotation(pose.rotation);
}

}  // namespace

bool GhostCar::visible() const {
  const Node* root = root_.getIfAlive();
  return root != nullptr && root->shownInHierarchy();
}

void GhostCar::onEnabled() {
  if (started_) return;
  if (prefsOf(*this).getInt(keys::kGhost, 0) == 0) {
    absence_ = "the Ghost setting is off";
    return;
  }
  spawnSubscription_ = qv::vehicle::PlayerVehicleSpawned::subscribe(
      [self = qv::scene::Ref<GhostCar>(this)](VehicleController& car) {
        if (GhostCar* g = self.getIfAlive()) g->hook(car);
      });
  for (VehicleController* car : world().findComponents<VehicleController>()) {
    if (car->acceptsPlayerInput()) hook(*car);
  }
}

void GhostCar::onDisabled() {
  qv::vehicle::PlayerVehicleSpawned::unsubscribe(spawnSubscription_);
  spawnSubscription_ = 0;
  stopCounting();
  if (Node* root = root_.getIfAlive()) root->setShown(false);
}

void GhostCar::onDestroyed() {
  if (Node* root = root_.getIfAlive()) root->destroy();
}

void GhostCar::stopCounting() {
  if (tickHook_ != 0) world().removeHook(tickHook_);
  tickHook_ = 0;
}

// The level's clock starts with the car the level shows; a car swapped in starts it again.
void GhostCar::hook(VehicleController& car) {
  if (started_ || car.drivenByComputer()) return;
  car_ = qv::scene::Ref<VehicleController>(car);
  ticks_ = 0;
  if (tickHook_ == 0) {
    tickHook_ = world().addFixedTickHook([self = qv::scene::Ref<GhostCar>(this)] {
      if (GhostCar* g = self.getIfAlive()) ++g->ticks_;
    });
  }
}

void GhostCar::onFrame() {
  VehicleController* car = car_.getIfAlive();
  if (car == nullptr) return;
  // The scenery is in the physics world from the first tick on; the ghost starts a few ticks
  // later, clear of the level's first frames, and catches up at once.
  if (!started_ && ticks_ >= kStartTick) start(*car);
  if (!run_) return;
  simulate();
  place();
}

std::string GhostCar::findRun(const GamePlayCanvasPanel& panel, replay::Recording& out,
                              const VehicleController*& driver) const {
  if (const auto* recorder = world().findComponent<RunRecorder>(true);
      ReplayMode::active() || (recorder != nullptr && recorder->playing())) {
    return "a replay shows no ghost";
  }
  const auto* store = world().service<qv::prefs::PrefStore>();
  if (store == nullptr) return "no data folder";
  const Game_Controller& gc = Game_Controller::Instance();
  const auto file =
      replay::bestRunPath(store->path().parent_path(), gc.selected_Mission, gc.selected_Level);
  replay::Loaded loaded = replay::loadRecording(file);
  if (!loaded.recording) {
    return loaded.message.empty() ? fmt::format("no best run of mission {} level {} yet",
                                                gc.selected_Mission, gc.selected_Level)
                                  : loaded.message;
  }
  const replay::RunInfo& info = loaded.recording->info;
  if (info.scene != world().scenes().activeSceneName()) {
    return fmt::format("the best run was driven in {}", info.scene);
  }
  const Node* node =
      info.vehicle >= 0 && static_cast<std::size_t>(info.vehicle) < panel.ref_Total_Vechicle.size()
          ? panel.ref_Total_Vechicle[static_cast<std::size_t>(info.vehicle)].getIfAlive()
          : nullptr;
  driver = node != nullptr ? node->getComponent<VehicleController>() : nullptr;
  if (driver == nullptr) return fmt::format("the scene has no vehicle {}", info.vehicle);
  if (const std::uint32_t now = replay::handlingFingerprint(driver->handling);
      now != info.handling) {
    return fmt::format(
        "{} was recorded with another vehicle set (handling {:08x}, vehicle {} now {:08x})",
        file.string(), info.handling, info.vehicle, now);
  }
  out = std::move(*loaded.recording);
  return {};
}

void GhostCar::start(VehicleController& car) {
  started_ = true;
  auto* panel = requireComponent(hud, "hud", *this, warnings_);
  auto* system = world().service<physics::PhysicsSystem>();
  const auto startPose = panel != nullptr
                             ? levelStart(*panel, Game_Controller::Instance().selected_Level)
                             : std::nullopt;
  replay::Recording best;
  const VehicleController* driver = nullptr;
  if (panel == nullptr || system == nullptr || car.car() == nullptr || !startPose) {
    absence_ = "the level has no start, physics or car to drive a ghost from";
  } else {
    absence_ = findRun(*panel, best, driver);
  }
  if (!absence_.empty()) {
    qv::log::infof("{}: no ghost: {}", describe(), absence_);
    stopCounting();
    return;
  }
  run_ = std::make_unique<GhostRun>(system->physicsWorld().sceneryBodies(),
                                    driver->effectiveHandling(), *startPose, std::move(best.ticks));
  build(*driver);
  qv::log::infof("{}: the ghost drives the best run ({} ticks)", describe(), run_->recordedTicks());
}

// A fixed share of the run each frame, never a share of the clock: a tick re-simulates in a few
// microseconds, so this keeps far ahead of the level while the ghost's progress stays the same
// however busy the machine is.
void GhostCar::simulate() {
  if (run_->done()) return;
  // A body of the scenery can be a whole block of the city: those go in a few at a time.
  run_->advance(run_->copying() ? 1 : static_cast<std::size_t>(std::max(1, ticksPerFrame)));
}

void GhostCar::place() {
  Node* root = root_.getIfAlive();
  if (root == nullptr) return;
  const GhostTrack& track = run_->track();
  // Not driven this far yet: unseen rather than in the wrong place.
  const bool known = run_->done() || ticks_ < track.size();
  const auto pose = known ? track.at(ticks_, world().time().fixedAlpha()) : std::nullopt;
  root->setShown(pose.has_value());
  if (!pose) return;
  setLocalPose(*root, pose->car);
  for (std::size_t i = 0; i < wheels_.size(); ++i) {
    if (Node* wheel = wheels_[i].getIfAlive()) setLocalPose(*wheel, pose->wheels[i]);
  }
  if (Node* lamp = brakeLights_.getIfAlive()) lamp->setShown(pose->brakeLights);
  if (Node* lamp = reverseLights_.getIfAlive()) lamp->setShown(pose->reverseLights);
}

// A copy of the car's look: every shown mesh, see-through, on plain nodes; the brake and
// reverse lamps too, lit as the run's pedals and gear had them.
void GhostCar::build(const VehicleController& car) {
  Node& root = world().createNode("Ghost");
  root.setShown(false);
  root_ = qv::scene::Ref<Node>(root);
  wheels_.assign(qv::vehicle::kWheelCount, {});
  copyParts(car.node(), root, car);
}

void GhostCar::copyMeshes(const Node& from, Node& to, bool light) const {
  for (const MeshRenderer* mesh : from.getComponents<MeshRenderer>()) {
    if (!mesh->enabled()) continue;
    auto& copy = to.addComponent<MeshRenderer>();
    copy.shape = mesh->shape;
    copy.size = mesh->size;
    copy.bevel = mesh->bevel;
    copy.segments = mesh->segments;
    copy.lowHeight = mesh->lowHeight;
    copy.offset = mesh->offset;
    copy.rotation = mesh->rotation;
    copy.doubleSided = mesh->doubleSided;
    if (light) {
      // A lit lamp is drawn solid in its own glow: see-through, it would sit under the
      // see-through body drawn over it and a braking ghost would not read as braking.
      copy.color = mesh->color;
      copy.emissive = mesh->emissive;
      copy.unlit = mesh->unlit;
      copy.castsShadow = false;  // the see-through body casts none either
      continue;
    }
    copy.transparent = true;
    copy.color = ghostly(mesh->color, tint, opacity);
    copy.emissive = {tint.r * kGlow, tint.g * kGlow, tint.b * kGlow, 1.0f};
    copy.specular = mesh->specular * 0.5f;
  }
}

void GhostCar::copyParts(const Node& from, Node& to, const VehicleController& car) {
  copyMeshes(from, to, false);
  for (const auto& child : from.children()) {
    const bool light = isLight(*child, car);
    if (!child->shown() && !light) continue;
    const int wheel = light ? -1 : wheelIndex(*child, car);
    // Wheels hang off the copy's root: their poses come from the track, in the car's frame.
    Node& part = (wheel >= 0 ? *root_ : to).addChild(child->name());
    if (wheel >= 0) {
      wheels_[static_cast<std::size_t>(wheel)] = qv::scene::Ref<Node>(part);
    } else {
      part.setLocalPosition(child->localPosition());
      part.setLocalRotation(child->localRotation());
      part.setLocalScale(child->localScale());
    }
    if (!light) {
      copyParts(*child, part, car);
      continue;
    }
    // A lamp is one node of meshes; the track says when it is lit.
    copyMeshes(*child, part, true);
    part.setShown(false);
    (child.get() == car.brakeLights.getIfAlive() ? brakeLights_ : reverseLights_) =
        qv::scene::Ref<Node>(part);
  }
}

void GhostCar::registerType(qv::scene::TypeRegistry& registry) {
  registry.add<GhostCar>("GhostCar")
      .field("hud", &GhostCar::hud)
      .field("opacity", &GhostCar::opacity)
      .field("tint", &GhostCar::tint)
      .field("ticksPerFrame", &GhostCar::ticksPerFrame);
}

}  // namespace quorvale
