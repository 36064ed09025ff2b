/*
 * Steers an on-screen pointer towards the parking bay, frame by frame. onFrame finds the bay,
 * narrows the clear rectangle by the covers, and has place() project the target and choose a spot
 * and angle in canvas units; the result is then written to the pointer's transform, arrow and
 * label. The bay node is cached between frames, while the rectangles and the projection are worked
 * out anew each time.
 */
#include "gameplay/bay_pointer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

#include "platform/scene/node.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "platform/vehicle/chase_camera_component.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/wheel_spin.h"

namespace quorvale {
namespace {

constexpr const char* kBayTag = "Park";
constexpr const char* kArrowName = "GuideArrow";

// Depth first, parents before children. A hidden node ends the search of its whole subtree, so a
// tagged node under a hidden parent is not found.
qv::scene::Node* findShownTagged(const qv::scene::Node& node, const std::string& tag) {
  if (!node.shown()) return nullptr;
  if (node.tag() == tag) return const_cast<qv::scene::Node*>(&node);
  for (const auto& child : node.children()) {
    if (auto* found = findShownTagged(*child, tag)) return found;
  }
  return nullptr;
}

// From the centre of `clear` along `dir` to its edge, kept `half` inside it.
glm::vec2 toEdge(const qv::ui::Rect& clear, glm::vec2 dir, glm::vec2 half, float most) {
  // When the clear rectangle is smaller than the pointer, the reach is zero instead of negative
  // and the pointer stays at the centre.
  const glm::vec2 reach = glm::max(clear.size() * 0.5f - half, glm::vec2(0.0f));
  float t = most;
  // The axis that meets its edge first decides. With reach (300, 150) and dir (600, 100), x gives
  // 0.5 and y gives 1.5, so the offset is (300, 50). A near-zero axis is left out to avoid
  // dividing by it.
  if (std::abs(dir.x) > 1e-6f) t = std::min(t, reach.x / std::abs(dir.x));
  if (std::abs(dir.y) > 1e-6f) t = std::min(t, reach.y / std::abs(dir.y));
  return clear.center() + dir * t;
}

}  // namespace

BayPointer::Place BayPointer::place(const glm::mat4& viewProjection, const glm::vec3& target,
                                    glm::vec2 canvasSize, const qv::ui::Rect& clear,
                                    glm::vec2 pointerSize) {
  const glm::vec4 clip = viewProjection * glm::vec4(target, 1.0f);
  const glm::vec2 half = pointerSize * 0.5f;
  Place out;
  out.shown = true;
  if (clip.w > 1e-4f) {
    const glm::vec2 ndc{clip.x / clip.w, clip.y / clip.w};
    // Normalised y grows upwards and canvas y downwards, hence the flip.
    const glm::vec2 seen{(ndc.x + 1.0f) * 0.5f * canvasSize.x,
                         (1.0f - ndc.y) * 0.5f * canvasSize.y};
    // A default Place has shown == false: a target in clear view needs no pointer.
    if (clear.contains(seen)) return {};
    const glm::vec2 dir = seen - clear.center();
    out.at = toEdge(clear, dir, half, 1.0f);
    out.angle = std::atan2(dir.y, dir.x);
    return out;
  }
  // Behind the camera: its side tells left from right; it always lies down, towards the
  // player, never up the screen.
  glm::vec2 dir{clip.x * canvasSize.x, std::abs(clip.y) * canvasSize.y};
  if (glm::length(dir) < 1e-3f) dir = {0.0f, 1.0f};
  dir = glm::normalize(dir);
  // Keeps the direction clearly downwards even for a target straight to the side: (1, 0) becomes
  // (0.94, 0.33) after normalising, about 19 degrees below horizontal.
  dir.y = std::max(dir.y, 0.35f);
  dir = glm::normalize(dir);
  // dir has unit length here, so only the rectangle may limit the distance; its y is never near
  // zero, so there is always a limit.
  out.at = toEdge(clear, dir, half, std::numeric_limits<float>::max());
  out.angle = std::atan2(dir.y, dir.x);
  return out;
}

qv::scene::Node* BayPointer::bay() {
  // The cached bay is kept as long as it is shown, even if another tagged node appears; the tree
  // is searched again only once it is hidden or gone.
  if (auto* node = bay_.getIfAlive(); node != nullptr && node->shownInHierarchy()) return node;
  bay_.reset();
  for (const auto& root : world().roots()) {
    if (auto* found = findShownTagged(*root, kBayTag)) {
      bay_ = qv::scene::Ref<qv::scene::Node>(found);
      return found;
    }
  }
  return nullptr;
}

std::optional<qv::ui::Rect> BayPointer::clearRect() const {
  const auto* ui = world().service<qv::ui::UiSystem>();
  const qv::scene::Node* clearNode = clearView.getIfAlive();
  std::optional<qv::ui::Rect> clear;
  if (ui != nullptr && clearNode != nullptr) clear = ui->canvasRect(*clearNode);
  if (!clear) return std::nullopt;
  float top = clear->y;
  float bottom = clear->max().y;
  for (const auto& ref : covers) {
    const qv::scene::Node* cover = ref.getIfAlive();
    if (cover == nullptr || !cover->shownInHierarchy()) continue;
    const std::optional<qv::ui::Rect> band = ui->canvasRect(*cover);
    // A band outside what is left of the view is skipped, since using it would move an edge
    // outwards again.
    if (!band || band->max().y <= top || band->y >= bottom) continue;
    // With a view from 0 to 600, a banner from 20 to 80 has its centre above 300, so top becomes
    // 80 and the strip above the banner is given up too. The middle shifts with each band taken.
    if (band->center().y < (top + bottom) * 0.5f) {
      top = band->max().y;
    } else {
      bottom = band->y;
    }
  }
  clear->y = top;
  clear->height = std::max(bottom - top, 0.0f);
  return clear;
}

void BayPointer::onFrame() {
  // Frozen, the pointer stands still with the rest of the game.
  if (world().time().deltaTime() <= 0.0f) return;
  qv::scene::Node* shown = requireNode(pointer, "pointer", *this, warnings_);
  const qv::scene::Node* clearNode = requireNode(clearView, "clearView", *this, warnings_);
  const auto* ui = world().service<qv::ui::UiSystem>();
  const auto* camera = qv::vehicle::ChaseCameraComponent::current(world());
  qv::scene::Node* bayNode = bay();
  if (shown == nullptr || clearNode == nullptr || ui == nullptr) return;
  const std::optional<qv::ui::Rect> clear = clearRect();
  // The pointer's parent spans the canvas: its anchors are fractions of it.
  std::optional<qv::ui::Rect> canvas;
  if (const qv::scene::Node* parent = shown->parent()) canvas = ui->canvasRect(*parent);
  auto* rt = shown->getComponent<qv::ui::RectTransform>();
  // Without a camera, bay or rectangles there is nothing to aim at, so the pointer is hidden
  // instead of keeping an old direction.
  if (camera == nullptr || bayNode == nullptr || !clear || !canvas || rt == nullptr) {
    if (shown->shown()) shown->setShown(false);
    return;
  }
  const qv::scene::Node* mark = bayNode->findChild(kArrowName);
  const glm::vec3 target = (mark != nullptr ? *mark : *bayNode).position();
  const glm::vec2 window = ui->windowSize();
  const glm::mat4 viewProjection =
      camera->projectionMatrix(window.x / window.y) * camera->viewMatrix();
  // Measured to the bay node itself, not to the guide arrow the pointer aims at. Without a car the
  // nearness test is skipped and the label keeps its text.
  const std::optional<float> metres = metresTo(bayNode->position());
  Place p = place(viewProjection, target, canvas->size(), *clear, rt->size);
  if (metres && *metres < nearMetres) p.shown = false;
  if (shown->shown() != p.shown) shown->setShown(p.shown);
  if (!p.shown) return;
  // The position counts from the anchor: on a canvas 1000 wide with anchorMin.x 0.5, a centre at
  // 940 is stored as 440.
  rt->position = p.at - canvas->size() * rt->anchorMin;
  if (qv::scene::Node* turned = arrow.getIfAlive()) {
    auto* spin = turned->getComponent<qv::vehicle::WheelSpin>();
    if (spin == nullptr) spin = &turned->addComponent<qv::vehicle::WheelSpin>();
    spin->setAngle(p.angle);
  }
  if (auto* label = distanceText.getIfAlive(); label != nullptr && metres) {
    std::string text = fmt::format("{:.0f} m", *metres);
    // The text is in whole metres, so the label is set only when the displayed number changes.
    if (label->text() != text) label->setText(std::move(text));
  }
}

std::optional<float> BayPointer::metresTo(const glm::vec3& bayPoint) {
  const auto* car = car_.find(world());
  if (car == nullptr) return std::nullopt;
  glm::vec3 apart = bayPoint - car->node().position();
  // Height is ignored: an offset of (3, 2, 4) counts as 5 metres.
  apart.y = 0.0f;
  return glm::length(apart);
}

void BayPointer::registerType(qv::scene::TypeRegistry& registry) {
  registry.add<BayPointer>("BayPointer")
      .field("pointer", &BayPointer::pointer)
      .field("arrow", &BayPointer::arrow)
      .field("distanceText", &BayPointer::distanceText)
      .field("clearView", &BayPointer::clearView)
      .field("covers", &BayPointer::covers)
      .field("nearMetres", &BayPointer::nearMetres);
}

}  // namespace quorvale
