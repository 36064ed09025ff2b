#pragma once
// The world: the running scene's nodes (and those that survive loads), the lifecycle,
// the frame loop's phases, time, timed sequences, scheduled steps and the platform services.
//
// One frame, in order (README has the details):
//   time -> first-frame steps -> fixed ticks (physics hooks, contact callbacks) ->
//   first-frame steps of components made in callbacks -> frame steps -> due sequences ->
//   due scheduled steps -> late-frame steps -> render hook -> end-of-frame sequences ->
//   queued destruction -> pending scene swap.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/component_list.h"
#include "platform/scene/node.h"
#include "platform/scene/ref.h"
#include "platform/time/game_time.h"
#include "platform/time/sequence_runner.h"

namespace qv::scene {

class TypeRegistry;
class SceneManager;

class World {
  friend class Node;

 public:
  explicit World(TypeRegistry* registry = nullptr);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world the game runs in (the most recently constructed one still alive).
  static World* current();

  // Nodes.
  Node& createNode(std::string name);
  Node& adoptRoot(std::unique_ptr<Node> node);
  // Attaches a whole scene's roots first, then runs their creation steps, so every node of
  // the scene exists when the first creation step runs.
  void adoptScene(std::vector<std::unique_ptr<Node>> roots);
  [[nodiscard]] const std::vector<std::unique_ptr<Node>>& roots() const { return roots_; }
  // Absolute path from the roots: "/Canvas/MainMenu/Play". Null when absent.
  [[nodiscard]] Node* find(std::string_view path) const;
  template <class T>
  [[nodiscard]] T* findComponent(bool includeHidden = false) const {
    for (const auto& root : roots_) {
      if (root->destroying()) continue;
      if (auto* t = root->getComponentInChildren<T>(includeHidden)) return t;
    }
    return nullptr;
  }
  // Calls f(T&) for each component of class T (exactly) that is enabled on a shown node and
  // not being destroyed, in no set order. Kept as components are enabled and disabled, so
  // per-frame code finds them without walking the tree.
  template <class T, class F>
  void forEachActive(F&& f) const {
    const auto it = activeByClass_.find(std::type_index(typeid(T)));
    if (it == activeByClass_.end()) return;
    for (std::size_t i = 0; i < it->second.size(); ++i) {
      Component* c = it->second[i];
      if (c && !c->destroying()) f(static_cast<T&>(*c));
    }
  }
  template <class T>
  [[nodiscard]] std::vector<T*> findComponents(bool includeHidden = false) const {
    std::vector<T*> out;
    for (const auto& root : roots_) collectComponents(*root, includeHidden, out);
    return out;
  }

  // Destroys every root node that does not survive loads, now (scene unload).
  void unloadSceneNodes();
  // Destroys every node, survivors included, with their steps (shutting down).
  void destroyAllNodes();

  // The frame loop.
  void frame(float realSeconds);
  // Wall time the last frame spent in its phases, in seconds, when timing is on (off by
  // default: the clock is read only for those who ask).
  struct PhaseTimes {
    double update = 0.0;   // lifecycle steps, sequences and scheduled steps
    double physics = 0.0;  // fixed ticks
    double draw = 0.0;     // render hooks
    double other = 0.0;    // destruction, frame-end hooks and a scene swap
  };
  // Frames run straight after this one at its frame time, without the render hooks, until
  // `done` says so, `most` of them have run or a scene load is due: a replay skipping to its
  // end re-simulates the rest at once.
  void runUndrawnFrames(std::function<bool()> done, int most);
  void setPhaseTiming(bool on) { timingPhases_ = on; }
  [[nodiscard]] const PhaseTimes& lastPhaseTimes() const { return phaseTimes_; }
  [[nodiscard]] time::GameTime& time() { return time_; }
  [[nodiscard]] const time::GameTime& time() const { return time_; }
  [[nodiscard]] time::SequenceRunner& sequences() { return sequences_; }
  [[nodiscard]] TypeRegistry& registry() const { return *registry_; }
  [[nodiscard]] SceneManager& scenes() const { return *scenes_; }

  using Hook = std::function<void()>;
  int addFixedTickHook(Hook hook);
  int addRenderHook(Hook hook);
  int addFrameEndHook(Hook hook);  // after destruction, before the scene swap
  void removeHook(int id);

  // Physics callbacks, delivered to every enabled component of `node`.
  void sendTriggerStay(Node& node, const Contact& contact);
  void sendTriggerExit(Node& node, const Contact& contact);
  void sendCollisionEnter(Node& node, const Contact& contact);

  // Platform services by type (audio, prefs, input, ...), owned elsewhere.
  template <class T>
  void setService(T* service) {
    services_[std::type_index(typeid(T))] = service;
  }
  template <class T>
  [[nodiscard]] T* service() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second);
  }
  template <class T>
  [[nodiscard]] T& requireService() const {
    if (T* s = service<T>()) return *s;
    throwMissingService(typeid(T).name());
  }

  // Scheduled steps: run a registered operation of `component` after `delay` of game time.
  void schedule(Component& component, std::string_view operation, float delay);
  void cancelScheduled(const Component& component, std::string_view operation);

  // Used by nodes and components.
  void requestDestroy(Node& node);
  void requestDestroy(Component& component);
  void refreshSubtree(Node& node);
  void refreshComponent(Component& component);
  void registerSubtree(Node& node);
  void startSequence(Component& owner, time::Sequence sequence);
  // Destruction queued so far is carried out now (also done once per frame).
  void flushDestroyed();
  // Runs `step` of `component`, logging (not propagating) what it throws.
  template <class F>
  void invokeStep(Component& component, const char* step, F&& f);

 private:
  struct Scheduled {
    Ref<Component> component;
    std::string operation;
    double due = 0.0;
    std::uint64_t order = 0;
  };
  struct HookEntry {
    int id;
    int kind;
    Hook hook;
  };

  template <class T>
  static void collectComponents(const Node& node, bool includeHidden, std::vector<T*>& out) {
    if (node.destroying() || (!includeHidden && !node.shown())) return;
    for (auto* t : node.getComponents<T>()) out.push_back(t);
    for (const auto& child : node.children()) collectComponents(*child, includeHidden, out);
  }
  [[noreturn]] static void throwMissingService(const char* name);

  void frameSteps(float realSeconds, bool draw);
  void runUndrawn();
  void runFixedTicks(int ticks);
  void runUpdateSteps();
  void finishFrame();
  template <class F>
  void timed(double& into, F&& f);
  void runFirstFrameSteps();
  void runFrameSteps(bool late);
  void runScheduled();
  void runHooks(int kind);
  void destroyNow(Node& node);
  void destroyComponentNow(Component& component);
  void setActive(Component& component, bool active);
  void forget(Component& component);
  void sendContact(Node& node, const Contact& contact, int kind);
  void logStepError(Component& component, const char* step, const std::string& what);

  TypeRegistry* registry_;
  std::unique_ptr<SceneManager> scenes_;
  World* previousCurrent_;
  std::vector<std::unique_ptr<Node>> roots_;
  // Active components by what the frame does with them (see setActive).
  ComponentList awaitingStart_{&Component::startSlot_};
  ComponentList frameSteps_{&Component::frameSlot_};
  ComponentList lateFrameSteps_{&Component::lateSlot_};
  std::unordered_map<std::type_index, ComponentList> activeByClass_;
  std::uint64_t nextComponentId_ = 1;
  std::vector<Ref<Node>> pendingNodes_;
  std::vector<Ref<Component>> pendingComponents_;
  time::GameTime time_;
  time::SequenceRunner sequences_;
  std::vector<Scheduled> scheduled_;
  std::uint64_t scheduleOrder_ = 0;
  std::vector<HookEntry> hooks_;
  int nextHookId_ = 1;
  bool timingPhases_ = false;
  PhaseTimes phaseTimes_;
  struct Undrawn {
    std::function<bool()> done;
    int most = 0;
  };
  std::optional<Undrawn> undrawn_;
  std::unordered_map<std::type_index, void*> services_;
};

template <class F>
void World::invokeStep(Component& component, const char* step, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    logStepError(component, step, e.what());
  } catch (...) {
    logStepError(component, step, "unknown exception");
  }
}

}  // namespace qv::scene
