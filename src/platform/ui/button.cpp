/*
 * Pointer events maintain two id sets, pressing_ and over_, with over_ kept a subset of pressing_;
 * whether over_ is empty decides the pressed look. A lift inside ends in click(), which code can
 * also call directly and which runs the code listeners before the scene bindings. Changes of state
 * go on to refreshTint(), which writes the matching colour to the target image, while onDisabled()
 * sets the tint back to white.
 */
#include "platform/ui/button.h"

#include "platform/log/log.h"
#include "platform/scene/node.h"
#include "platform/scene/world.h"

namespace qv::ui {

void Button::setInteractable(bool interactable) {
  if (interactable_ == interactable) return;
  interactable_ = interactable;
  if (!interactable_) {
    pressing_.clear();
    over_.clear();
  }
  refreshTint();
}

bool Button::pressed() const {
  return !over_.empty();
}

// Empty functions are dropped here because click() calls each stored listener without a check, and
// calling an empty std::function throws.
void Button::addClickListener(std::function<void()> listener) {
  if (listener) listeners_.push_back(std::move(listener));
}

bool Button::click() {
  if (!interactable_ || !isActiveAndEnabled()) return false;
  // Listeners first: they are the button's own code; bindings may load another scene.
  const auto listeners = listeners_;
  // The loop runs over a copy, so a listener that adds another one cannot invalidate it; the new
  // one first runs on the next click.
  for (const auto& listener : listeners) listener();
  if (scene::World* w = node().world()) scene::invokeCalls(onClick, w->registry());
  return true;
}

// The registered "interactable" field is bound to the member, not to setInteractable(), so this
// applies the tint that fits a loaded value.
void Button::onCreated() {
  refreshTint();
}

void Button::onDisabled() {
  pressing_.clear();
  over_.clear();
  // A disabled button component leaves its image as authored.
  if (Image* image = tintedImage()) image->setTint(Color::white());
}

bool Button::onPointerDown(const PointerEvent& event) {
  if (!interactable_) return false;
  pressing_.insert(event.id);
  over_.insert(event.id);
  refreshTint();
  return true;
}

void Button::onPointerDrag(const PointerEvent& event) {
  // Without this check, a pointer whose press was dropped could enter over_ again and show the
  // button as pressed.
  if (!pressing_.contains(event.id)) return;
  if (event.inside) {
    over_.insert(event.id);
  } else {
    over_.erase(event.id);
  }
  refreshTint();
}

void Button::onPointerUp(const PointerEvent& event) {
  // Erasing gives 0 when the press was dropped meanwhile, for example by setInteractable(false),
  // and then the lift must not click.
  if (pressing_.erase(event.id) == 0) return;
  over_.erase(event.id);
  refreshTint();
  // The click comes last, so listeners already see this pointer released. With two pointers held,
  // each lift inside clicks once.
  if (event.inside) click();
}

void Button::onPointerCancel(PointerId id) {
  pressing_.erase(id);
  over_.erase(id);
  refreshTint();
}

Image* Button::tintedImage() const {
  // Looked up each time: code may add the Image after the Button.
  if (targetImage.isSet()) return targetImage.getIfAlive();
  return attached() ? node().getComponent<Image>() : nullptr;
}

void Button::refreshTint() {
  Image* image = tintedImage();
  if (!image) return;
  if (!interactable_) {
    image->setTint(disabledColor);
  } else {
    image->setTint(pressed() ? pressedColor : normalColor);
  }
}

void Button::registerType(scene::TypeRegistry& registry) {
  registry.add<Button>("Button")
      .field("interactable", &Button::interactable_)
      .field("normalColor", &Button::normalColor)
      .field("pressedColor", &Button::pressedColor)
      .field("disabledColor", &Button::disabledColor)
      .field("targetImage", &Button::targetImage)
      .field("onClick", &Button::onClick)
      .operation("SetInteractable", &Button::setInteractable)
      .operation("Click", &Button::click);
}

bool buttonInteractable(const scene::Node& node) {
  if (node.destroying() || !node.shownInHierarchy()) return false;
  const Button* button = node.getComponent<Button>();
  return button && button->isActiveAndEnabled() && button->interactable();
}

}  // namespace qv::ui
