#pragma once
// Button: a click is a press and a lift inside the button; sliding a little while pressed
// still clicks, lifting outside does not. The target image (the node's own Image unless one
// is named) shows the normal, pressed or disabled colour as a tint over its own colour.

#include <functional>
#include <set>
#include <vector>

#include "platform/scene/call.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_target.h"

namespace qv::ui {

class Button : public PointerTarget {
 public:
  Color normalColor = Color::white();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  scene::Ref<Image> targetImage;  // empty: the Image on this node, if any
  std::vector<scene::Call> onClick;

  [[nodiscard]] bool interactable() const { return interactable_; }
  // Turning it off drops a press in progress (no click) and shows the disabled colour.
  void setInteractable(bool interactable);
  // Held by at least one pointer that is over it right now.
  [[nodiscard]] bool pressed() const;

  // Code that wants the click without a scene binding (the vehicle pad, tests).
  void addClickListener(std::function<void()> listener);
  // Clicks as a tap would: runs the bindings and listeners, unless not interactable or not
  // enabled on a shown node. Returns whether it clicked.
  bool click();

  static void registerType(scene::TypeRegistry& registry);

  void onCreated() override;
  void onEnabled() override { refreshTint(); }
  void onDisabled() override;
  bool onPointerDown(const PointerEvent& event) override;
  void onPointerDrag(const PointerEvent& event) override;
  void onPointerUp(const PointerEvent& event) override;
  void onPointerCancel(PointerId id) override;

 private:
  void refreshTint();
  [[nodiscard]] Image* tintedImage() const;

  bool interactable_ = true;
  std::set<PointerId> pressing_;  // pointers holding the button
  std::set<PointerId> over_;      // of those, the ones over it now
  std::vector<std::function<void()>> listeners_;
};

// For automation and tests: the node has a Button enabled on a shown node and interactable.
bool buttonInteractable(const scene::Node& node);

}  // namespace qv::ui
