#include "gameplay/pad_placement.h"

#include <optional>

#include "platform/scene/node.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace quorvale {
namespace {

// The outermost canvas above the node: inner canvases are laid out as plain nodes of it.
const qv::scene::Node* outerCanvas(const qv::scene::Node& node) {
  const qv::scene::Node* found = nullptr;
  for (const qv::scene::Node* n = &node; n != nullptr; n = n->parent()) {
    if (n->getComponent<qv::ui::Canvas>() != nullptr) found = n;
  }
  return found;
}

struct CanvasPlace {
  glm::vec2 pivot;  // canvas units, y down
  float canvasHeight;
};

std::optional<CanvasPlace> canvasPlace(const qv::scene::Node& node, const qv::scene::World& world) {
  const auto* ui = world.service<qv::ui::UiSystem>();
  const auto* rt = node.getComponent<qv::ui::RectTransform>();
  const qv::scene::Node* canvas = outerCanvas(node);
  if (ui == nullptr || rt == nullptr || canvas == nullptr) return std::nullopt;
  const auto rect = ui->canvasRect(node);
  const auto whole = ui->canvasRect(*canvas);
  if (!rect || !whole) return std::nullopt;
  return CanvasPlace{rect->pointAt(rt->pivot), whole->height};
}

}  // namespace

glm::vec3 padPoint(const qv::scene::Node& node, const qv::scene::World& world) {
  if (const auto place = canvasPlace(node, world)) {
    return {place->pivot.x, place->canvasHeight - place->pivot.y, 0.0f};
  }
  return node.position();
}

void movePadNode(qv::scene::Node& node, const glm::vec3& point, const qv::scene::World& world) {
  if (const auto place = canvasPlace(node, world)) {
    const glm::vec2 target{point.x, place->canvasHeight - point.y};
    node.getComponent<qv::ui::RectTransform>()->position += target - place->pivot;
    return;
  }
  node.setPosition(point);
}

}  // namespace quorvale
