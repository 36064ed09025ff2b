#include "gameplay/parking_sensors.h"

#include <fmt/format.h>

#include "gameplay/gameplay_canvas_panel.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/physics_system.h"
#include "platform/scene/node.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/vehicle/vehicle_controller.h"

namespace quorvale {

std::string ParkingSensors::gapText(Travel travel, float metres) const {
  return fmt::format("{} {:.1f} m", travel == Travel::backward ? rearText : frontText, metres);
}

bool ParkingSensors::listening() const {
  if (world().time().deltaTime() <= 0.0f) return false;
  const auto* panel = hud.getIfAlive();
  return panel == nullptr || panel->outcome() == GamePlayCanvasPanel::Outcome::undecided;
}

ParkingSensors::Reading ParkingSensors::measure() {
  auto* physics = world().service<qv::physics::PhysicsSystem>();
  const auto* vehicle = car_.find(world());
  const auto* car = vehicle != nullptr ? vehicle->car() : nullptr;
  if (physics == nullptr || car == nullptr) return {};
  Reading reading;
  reading.travel = travelDirection(car->speedKmh(), car->input().gas, car->input().brake);
  const CarBox box{car->chassisPose(), car->spec().chassisSize, car->chassis()};
  reading.gap = obstacleGap(physics->physicsWorld(), box, reading.travel, rules.range);
  return reading;
}

void ParkingSensors::onFrame() {
  const bool frozen = world().time().deltaTime() <= 0.0f;
  Reading reading;
  if (listening()) reading = measure();
  sound(timer_.step(reading.gap, world().time().deltaTime(), rules));
  // Frozen, the sensors fall silent but their bar stands still with the rest of the game.
  if (!frozen) show(reading);
}

void ParkingSensors::sound(const BeepTimer::Sound& sound) {
  auto* source = node().getComponent<qv::audio::AudioSource>();
  if (source == nullptr) {
    if (sound.beep || sound.tone) warnings_.warn(*this, "there is no AudioSource on this node");
    return;
  }
  if (sound.tone != toneOn_) {
    if (sound.tone) {
      source->Play();
    } else {
      source->Stop();
    }
    toneOn_ = sound.tone;
  }
  if (sound.beep) source->PlayOneShot(beepClip);
}

void ParkingSensors::show(const Reading& reading) {
  qv::scene::Node* node = requireNode(bar, "bar", *this, warnings_);
  if (node == nullptr) return;
  const bool inRange = reading.gap.has_value();
  if (node->shown() != inRange) node->setShown(inRange);
  if (!inRange) return;
  if (auto* image = requireComponent(fill, "fill", *this, warnings_)) {
    image->setFillAmount(1.0f - *reading.gap / rules.range);
  }
  if (auto* label = requireComponent(distanceText, "distanceText", *this, warnings_)) {
    std::string text = gapText(reading.travel, *reading.gap);
    if (label->text() != text) label->setText(std::move(text));
  }
}

void ParkingSensors::onDisabled() {
  if (!toneOn_) return;
  if (auto* source = node().getComponent<qv::audio::AudioSource>()) source->Stop();
  toneOn_ = false;
}

void ParkingSensors::registerType(qv::scene::TypeRegistry& registry) {
  using S = ParkingSensors;
  registry.add<S>("ParkingSensors")
      .field("hud", &S::hud)
      .field("bar", &S::bar)
      .field("fill", &S::fill)
      .field("distanceText", &S::distanceText)
      .field("beepClip", &S::beepClip)
      .field("frontText", &S::frontText)
      .field("rearText", &S::rearText);
}

}  // namespace quorvale
