#pragma once
// Component: a class of the game attached to a node. The world calls its lifecycle steps:
//   created      once, when its node is first shown in the hierarchy (also if it is disabled)
//   enabled      each time it becomes enabled on a shown node (after created)
//   firstFrame   once, before its first per-frame step, at the start of a frame
//   frame        every frame while enabled on a shown node
//   lateFrame    every frame after all frame steps (cameras)
//   disabled     each time it stops being enabled on a shown node (also before destruction)
//   destroyed    once, when it is destroyed (only if created ran)
// plus the physics callbacks on the node that carries a watched body. The full order is in
// this folder's README.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/scene/contact.h"
#include "platform/scene/object.h"
#include "platform/scene/ref.h"
#include "platform/time/sequence.h"

namespace qv::scene {

class Node;
class World;

// A group of component classes that share a base the per-frame code asks for (the UI's
// elements): one virtual call and a pointer compare instead of a dynamic_cast.
struct ComponentFamily {
  const char* name;
};

// Which per-frame steps a component class overrides; the world visits only those.
enum StepBits : std::uint8_t {
  kFirstFrameStep = 1,
  kFrameStep = 2,
  kLateFrameStep = 4,
  kAllFrameSteps = 7
};

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  [[nodiscard]] Node& node() const;
  [[nodiscard]] World& world() const;
  [[nodiscard]] bool attached() const { return node_ != nullptr; }

  [[nodiscard]] bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled and on a node shown in the hierarchy: it receives its per-frame steps.
  [[nodiscard]] bool isActiveAndEnabled() const { return active_; }
  [[nodiscard]] bool destroying() const { return destroying_; }

  // The registered type name ("Sound_Controller"); "Component" for unregistered types.
  [[nodiscard]] const std::string& typeName() const { return typeName_; }
  [[nodiscard]] std::uint64_t id() const { return id_; }
  [[nodiscard]] std::string describe() const override;

  // Timed sequences owned by this component: ended when it is destroyed or its node hidden.
  void startSequence(time::Sequence sequence);
  void stopAllSequences();
  // Runs the registered operation `operation` (no argument) of this component after `delay`
  // seconds of game time.
  void schedule(std::string_view operation, float delay);
  void cancelScheduled(std::string_view operation = {});

  // Queues destruction of this component alone.
  void destroy();

  // Lifecycle steps, called by the world only.
  virtual void onCreated() {}
  virtual void onEnabled() {}
  virtual void onFirstFrame() {}
  virtual void onFrame() {}
  virtual void onLateFrame() {}
  virtual void onDisabled() {}
  virtual void onDestroyed() {}
  virtual void onTriggerStay(const Contact& /*contact*/) {}
  virtual void onTriggerExit(const Contact& /*contact*/) {}
  virtual void onCollisionEnter(const Contact& /*contact*/) {}

  // The family of this component's class; null for most.
  [[nodiscard]] virtual const ComponentFamily* family() const { return nullptr; }

  // The per-frame steps class T overrides (taking a member's address names the class that
  // declares it), known when T is made.
  template <class T>
  static constexpr std::uint8_t stepsOf() {
    using Step = void (Component::*)();
    std::uint8_t steps = 0;
    if constexpr (!std::is_same_v<decltype(&T::onFirstFrame), Step>) steps |= kFirstFrameStep;
    if constexpr (!std::is_same_v<decltype(&T::onFrame), Step>) steps |= kFrameStep;
    if constexpr (!std::is_same_v<decltype(&T::onLateFrame), Step>) steps |= kLateFrameStep;
    return steps;
  }
  [[nodiscard]] std::uint8_t frameSteps() const { return steps_; }

 private:
  friend class World;
  friend class Node;
  friend class TypeRegistry;
  friend class ComponentList;

  Node* node_ = nullptr;
  std::string typeName_ = "Component";
  std::uint64_t id_ = 0;
  // Places in the world's lists of active components: those awaiting their first frame,
  // those with a frame step, with a late-frame step, and those of the same class.
  static constexpr std::size_t kNotListed = static_cast<std::size_t>(-1);
  std::size_t startSlot_ = kNotListed;
  std::size_t frameSlot_ = kNotListed;
  std::size_t lateSlot_ = kNotListed;
  std::size_t classSlot_ = kNotListed;
  // Made through a registry or addComponent<T>, which know the class; others get every step.
  std::uint8_t steps_ = kAllFrameSteps;
  bool enabled_ = true;
  bool created_ = false;
  bool active_ = false;  // enabled step ran and disabled step has not
  bool started_ = false;
  bool destroying_ = false;
};

}  // namespace qv::scene
