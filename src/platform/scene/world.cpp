/*
 * Runs the life of a node tree: it registers components, calls their steps in a fixed order each
 * frame and removes nodes at set points. A component gets its id when its node joins the world,
 * its created step when first shown, and its first-frame step before any frame step. Since steps
 * can change the tree, passes work on snapshots or index loops and check each component again
 * before calling it. Destruction is only marked when requested and carried out by flushDestroyed
 * near the end of the frame, before a pending scene load is finished.
 */
#include "platform/scene/world.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "platform/log/log.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/type_registry.h"

namespace qv::scene {
namespace {

// Worlds can nest: a new one becomes current and remembers the one before it, which its destructor
// puts back.
World* g_current = nullptr;

enum HookKind { kFixedTick = 0, kRender = 1, kFrameEnd = 2 };
enum ContactKind { kStay = 0, kExit = 1, kEnter = 2 };

// A node's components come before those of its children, so parents get their steps first wherever
// this snapshot is used.
void collectPreOrder(Node& node, std::vector<Ref<Component>>& out) {
  for (const auto& c : node.components()) out.emplace_back(c.get());
  for (const auto& child : node.children()) collectPreOrder(*child, out);
}

}  // namespace

World::World(TypeRegistry* registry)
    : registry_(registry ? registry : &TypeRegistry::global()),
      scenes_(std::make_unique<SceneManager>(*this)),
      previousCurrent_(g_current) {
  g_current = this;
  // An exception that ends a sequence arrives here as a pointer; rethrowing it is the way to reach
  // its message. It is logged with the component's id and goes no further.
  sequences_.setErrorHandler([](std::uint64_t owner, std::exception_ptr error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      log::errorf("timed sequence of component #{} failed: {}", owner, e.what());
    } catch (...) {
      log::errorf("timed sequence of component #{} failed", owner);
    }
  });
}

World::~World() {
  // Nodes go first, while the scene manager still exists and current() can still return this
  // world, because their disabled and destroyed steps run here.
  destroyAllNodes();
  scenes_.reset();
  if (g_current == this) g_current = previousCurrent_;
}

World* World::current() {
  return g_current;
}

Node& World::createNode(std::string name) {
  return adoptRoot(std::make_unique<Node>(std::move(name)));
}

Node& World::adoptRoot(std::unique_ptr<Node> node) {
  Node& ref = *node;
  node->parent_ = nullptr;
  // The world pointer and the ids must be set before refreshSubtree, since refreshComponent
  // ignores components that belong to no world or have id 0.
  node->setWorldRecursive(this);
  roots_.push_back(std::move(node));
  registerSubtree(ref);
  refreshSubtree(ref);
  return ref;
}

void World::adoptScene(std::vector<std::unique_ptr<Node>> roots) {
  std::vector<Node*> added;
  for (auto& node : roots) {
    node->parent_ = nullptr;
    node->setWorldRecursive(this);
    added.push_back(node.get());
    roots_.push_back(std::move(node));
  }
  // All roots are in the tree and registered before any step runs, so a created step in the first
  // root can already find the last one.
  for (Node* n : added) registerSubtree(*n);
  // A step of one root may destroy another, so the refresh goes through references that can tell
  // whether the node is still alive.
  std::vector<Ref<Node>> refs(added.begin(), added.end());
  for (auto& ref : refs) {
    if (Node* n = ref.getIfAlive()) refreshSubtree(*n);
  }
}

// Paths are absolute. "/A/B/C" looks for a root named A and asks it for "B/C"; "/A" returns the
// root itself. If several roots share the name, the next one is tried when the rest of the path is
// not found, and roots marked for destruction are passed over.
Node* World::find(std::string_view path) const {
  if (path.empty() || path.front() != '/') return nullptr;
  path.remove_prefix(1);
  const auto slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (const auto& root : roots_) {
    if (root->destroying() || root->name() != rootName) continue;
    if (slash == std::string_view::npos) return root.get();
    if (Node* found = root->findDescendant(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

void World::registerSubtree(Node& node) {
  for (auto& c : node.components_) {
    // Id 0 means not registered yet. Components that already have an id keep it, so walking a
    // subtree again does no harm.
    if (c->id_ != 0) continue;
    c->id_ = nextComponentId_++;
    if (c->typeName_ == "Component") {
      const Component& component = *c;
      if (const auto* info = registry_->find(std::type_index(typeid(component)))) {
        c->typeName_ = info->name;
      }
    }
  }
  for (auto& child : node.children_) registerSubtree(*child);
}

void World::refreshSubtree(Node& node) {
  // Steps may change the tree; work on a snapshot and re-check each component.
  std::vector<Ref<Component>> snapshot;
  collectPreOrder(node, snapshot);
  for (auto& ref : snapshot) {
    if (Component* c = ref.getIfAlive()) refreshComponent(*c);
  }
}

// Brings one component in line with its flags and its node's visibility; calling it when nothing
// changed runs no step. The created step runs once, the first time the node is shown, even if the
// component itself is disabled.
void World::refreshComponent(Component& c) {
  if (c.destroying_ || !c.node_ || c.node_->world_ != this || c.id_ == 0) return;
  const bool nodeShown = c.node_->shownInHierarchy();
  if (nodeShown && !c.created_) {
    c.created_ = true;
    invokeStep(c, "created", [&] { c.onCreated(); });
  }
  // Everything is read again here because the created step may have disabled the component, hidden
  // its node or requested its destruction.
  const bool want = !c.destroying_ && c.enabled_ && c.created_ && c.node_->shownInHierarchy();
  if (want && !c.active_) {
    setActive(c, true);
    invokeStep(c, "enabled", [&] { c.onEnabled(); });
  } else if (!want && c.active_) {
    setActive(c, false);
    invokeStep(c, "disabled", [&] { c.onDisabled(); });
  }
  // Hiding the node stops the component's sequences. Disabling just the component leaves them
  // running, which matches startSequence: it checks the node and not the enabled flag.
  if (!c.node_->shownInHierarchy()) sequences_.stopOwner(c.id_);
}

void World::startSequence(Component& owner, time::Sequence sequence) {
  if (owner.destroying_ || owner.id_ == 0 || !owner.node_->shownInHierarchy()) {
    // Sequences only run on components of shown nodes.
    log::warningf("{}: a timed sequence was started while it is not active", owner.describe());
    return;
  }
  sequences_.start(owner.id_, std::move(sequence), time_.gameTime());
}

void World::schedule(Component& component, std::string_view operation, float delay) {
  const ComponentTypeInfo* info = registry_->find(std::type_index(typeid(component)));
  const OperationInfo* op = info ? info->operation(operation) : nullptr;
  // The operation is checked now, so a wrong name is reported where it is scheduled and not later
  // when it falls due.
  if (!op || op->arg != ArgKind::none) {
    log::errorf("{}: cannot schedule {}: no such operation without arguments", component.describe(),
                operation);
    return;
  }
  scheduled_.push_back({Ref<Component>(component), std::string(operation),
                        time_.gameTime() + static_cast<double>(delay), scheduleOrder_++});
}

// An empty operation name cancels every waiting call of the component, which is how the destroy
// functions use it.
void World::cancelScheduled(const Component& component, std::string_view operation) {
  std::erase_if(scheduled_, [&](const Scheduled& s) {
    return s.component.rawPointer() == &component &&
           (operation.empty() || s.operation == operation);
  });
}

void World::runScheduled() {
  const double now = time_.gameTime();
  // Due calls are moved out before any of them runs, because an operation may schedule or cancel
  // others and so change scheduled_. A call scheduled from here with no delay therefore waits for
  // the next pass.
  std::vector<Scheduled> due;
  for (auto it = scheduled_.begin(); it != scheduled_.end();) {
    if (it->due <= now) {
      due.push_back(std::move(*it));
      it = scheduled_.erase(it);
    } else {
      ++it;
    }
  }
  // Calls run by due time, then in the order they were scheduled. With (due 2.0, order 7), (2.0,
  // 3) and (1.9, 9), the sequence is 9, 3, 7.
  std::sort(due.begin(), due.end(), [](const Scheduled& a, const Scheduled& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (auto& s : due) {
    Component* c = s.component.getIfAlive();
    if (!c || c->destroying_) continue;
    invokeStep(*c, s.operation.c_str(), [&] { registry_->invoke(*c, s.operation, {}); });
  }
}

void World::frame(float realSeconds) {
  phaseTimes_ = {};
  frameSteps(realSeconds, true);
  runUndrawn();
}

void World::frameSteps(float realSeconds, bool draw) {
  const int ticks = time_.beginFrame(realSeconds);
  // Components get their first-frame step before the fixed ticks, so tick hooks meet components
  // that have already started.
  timed(phaseTimes_.update, [&] { runFirstFrameSteps(); });
  timed(phaseTimes_.physics, [&] { runFixedTicks(ticks); });
  timed(phaseTimes_.update, [&] { runUpdateSteps(); });
  if (draw) timed(phaseTimes_.draw, [&] { runHooks(kRender); });
  timed(phaseTimes_.other, [&] { finishFrame(); });
}

void World::runUndrawnFrames(std::function<bool()> done, int most) {
  undrawn_ = Undrawn{std::move(done), most};
}

void World::runUndrawn() {
  if (!undrawn_) return;
  // The request is taken out and cleared before the loop, so a new request made during these
  // frames is kept for the end of the next frame() call.
  const Undrawn run = std::move(*undrawn_);
  undrawn_.reset();
  const float seconds = time_.unscaledDeltaTime();
  // The condition is asked before each extra frame, so one that already holds adds none. A pending
  // scene load also ends the run. Every extra frame reuses the unscaled time step of the frame
  // just drawn.
  for (int i = 0; i < run.most && !run.done() && !scenes_->loadPending(); ++i) {
    frameSteps(seconds, false);
  }
}

template <class F>
void World::timed(double& into, F&& f) {
  if (!timingPhases_) {
    f();
    return;
  }
  const auto start = std::chrono::steady_clock::now();
  f();
  // Adds instead of assigning, since the update phase is measured in two parts per frame and
  // undrawn frames add to the same totals.
  into += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void World::runFixedTicks(int ticks) {
  for (int i = 0; i < ticks; ++i) {
    time_.enterFixedTick();
    runHooks(kFixedTick);
    time_.leaveFixedTick();
  }
}

void World::runUpdateSteps() {
  // Run a second time because the fixed ticks may have enabled components; these still get their
  // first-frame step before their first frame step.
  runFirstFrameSteps();
  runFrameSteps(false);
  sequences_.resumeDue(time_.gameTime());
  runScheduled();
  runFrameSteps(true);
}

void World::finishFrame() {
  // The order matters: sequences waiting for the end of the frame still see nodes marked for
  // destruction, frame-end hooks run after those are removed, and the scene load comes last so
  // that the hooks still see the old scene.
  sequences_.resumeEndOfFrame(time_.gameTime());
  flushDestroyed();
  runHooks(kFrameEnd);
  scenes_->finishPendingLoad();
}

// The frame visits only the components that have a step to run, from lists kept as they are
// enabled and disabled: creation order, like a walk over every component would give.
void World::setActive(Component& c, bool active) {
  c.active_ = active;
  // One list per exact class, made the first time a component of that class changes state.
  ComponentList& sameClass =
      activeByClass_.try_emplace(std::type_index(typeid(c)), &Component::classSlot_).first->second;
  if (!active) {
    // Still awaiting its first frame: it stays listed and is passed over until enabled again.
    frameSteps_.remove(c);
    lateFrameSteps_.remove(c);
    sameClass.remove(c);
    return;
  }
  // Components without any steps never wait for a start, and they are in neither frame list, so
  // their started_ flag can stay false.
  if (!c.started_ && c.steps_ != 0) awaitingStart_.add(c);
  if (c.steps_ & kFrameStep) frameSteps_.add(c);
  if (c.steps_ & kLateFrameStep) lateFrameSteps_.add(c);
  sameClass.add(c);
}

void World::runFirstFrameSteps() {
  awaitingStart_.tidy();
  // Components enabled by these steps get theirs in this pass too.
  for (std::size_t i = 0; i < awaitingStart_.size(); ++i) {
    Component* c = awaitingStart_[i];
    if (!c || c->started_ || !c->active_ || c->destroying_) continue;
    // Set before the call, and also for components without a first-frame step, because
    // runFrameSteps passes over those that have not started.
    c->started_ = true;
    if (c->steps_ & kFirstFrameStep) invokeStep(*c, "first frame", [&] { c->onFirstFrame(); });
  }
  for (std::size_t i = 0; i < awaitingStart_.size(); ++i) {
    Component* c = awaitingStart_[i];
    // A component disabled before its start is dropped as well. Its started_ flag is still false,
    // so setActive lists it again when it is enabled.
    if (c && (c->started_ || !c->active_)) awaitingStart_.remove(*c);
  }
}

void World::runFrameSteps(bool late) {
  ComponentList& list = late ? lateFrameSteps_ : frameSteps_;
  list.tidy();
  // Components enabled during the pass wait for the next frame.
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    // A component first enabled during the frame steps can already be in the late list, but it has
    // not started, so its late step waits until after its first-frame step in the next frame.
    if (!c || !c->started_ || !c->active_ || c->destroying_) continue;
    if (late) {
      invokeStep(*c, "late frame", [&] { c->onLateFrame(); });
    } else {
      invokeStep(*c, "frame", [&] { c->onFrame(); });
    }
  }
}

int World::addFixedTickHook(Hook hook) {
  // The three kinds share one list and one id counter, so removeHook needs only the id.
  hooks_.push_back({nextHookId_, kFixedTick, std::move(hook)});
  return nextHookId_++;
}
int World::addRenderHook(Hook hook) {
  hooks_.push_back({nextHookId_, kRender, std::move(hook)});
  return nextHookId_++;
}
int World::addFrameEndHook(Hook hook) {
  hooks_.push_back({nextHookId_, kFrameEnd, std::move(hook)});
  return nextHookId_++;
}
void World::removeHook(int id) {
  std::erase_if(hooks_, [id](const HookEntry& h) { return h.id == id; });
}

void World::runHooks(int kind) {
  // Copy: a hook may add or remove hooks.
  std::vector<Hook> run;
  // Hooks of a kind run in the order they were added. One removed during the pass still runs in
  // that pass, as its copy was already taken.
  for (const auto& h : hooks_) {
    if (h.kind == kind) run.push_back(h.hook);
  }
  for (auto& hook : run) hook();
}

void World::sendContact(Node& node, const Contact& contact, int kind) {
  // Contacts reach the active components of this node, not those of its children. The snapshot is
  // needed because a contact step may add or remove components.
  std::vector<Ref<Component>> targets;
  for (const auto& c : node.components()) targets.emplace_back(c.get());
  for (auto& ref : targets) {
    Component* c = ref.getIfAlive();
    if (!c || !c->active_ || c->destroying_) continue;
    switch (kind) {
      case kStay:
        invokeStep(*c, "trigger stay", [&] { c->onTriggerStay(contact); });
        break;
      case kExit:
        invokeStep(*c, "trigger exit", [&] { c->onTriggerExit(contact); });
        break;
      default:
        invokeStep(*c, "collision enter", [&] { c->onCollisionEnter(contact); });
        break;
    }
  }
}

void World::sendTriggerStay(Node& node, const Contact& contact) {
  sendContact(node, contact, kStay);
}
void World::sendTriggerExit(Node& node, const Contact& contact) {
  sendContact(node, contact, kExit);
}
void World::sendCollisionEnter(Node& node, const Contact& contact) {
  sendContact(node, contact, kEnter);
}

void World::requestDestroy(Node& node) {
  if (node.destroying_) return;
  std::vector<Node*> stack{&node};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    // The whole subtree is marked at once, so the frame passes stop calling its components right
    // away although they exist until the flush. Only the top node is queued, since destroyNow
    // takes its descendants with it.
    n->destroying_ = true;
    for (auto& c : n->components_) c->destroying_ = true;
    for (auto& child : n->children_) stack.push_back(child.get());
  }
  pendingNodes_.emplace_back(&node);
}

void World::requestDestroy(Component& component) {
  if (component.destroying_) return;
  component.destroying_ = true;
  pendingComponents_.emplace_back(&component);
}

void World::flushDestroyed() {
  // Steps run during destruction may queue more; bounded so a loop of them cannot hang.
  for (int round = 0; round < 64; ++round) {
    if (pendingNodes_.empty() && pendingComponents_.empty()) break;
    // Both queues are emptied before any step runs, so requests made by disabled or destroyed
    // steps go to the next round. Whatever is left after the last round stays queued for the next
    // flush.
    auto nodes = std::move(pendingNodes_);
    auto components = std::move(pendingComponents_);
    pendingNodes_.clear();
    pendingComponents_.clear();
    for (auto& ref : components) {
      if (Component* c = ref.getIfAlive()) destroyComponentNow(*c);
    }
    for (auto& ref : nodes) {
      if (Node* n = ref.getIfAlive()) destroyNow(*n);
    }
  }
}

void World::destroyComponentNow(Component& c) {
  if (c.active_) {
    setActive(c, false);
    invokeStep(c, "disabled", [&] { c.onDisabled(); });
  }
  // A component whose node was never shown had no created step, so it gets no destroyed step
  // either.
  if (c.created_) invokeStep(c, "destroyed", [&] { c.onDestroyed(); });
  sequences_.stopOwner(c.id_);
  cancelScheduled(c, {});
  forget(c);
  c.markDestroyed();
  Node& owner = *c.node_;
  // This frees the component, so the steps and the cleanup that use it all come earlier, and the
  // owning node is fetched beforehand.
  std::erase_if(owner.components_, [&](const auto& p) { return p.get() == &c; });
}

void World::destroyNow(Node& node) {
  std::vector<Ref<Component>> comps;
  collectPreOrder(node, comps);
  // Two passes: every active component in the subtree gets its disabled step before the first
  // destroyed step runs, so no component is torn down while others are still active.
  for (auto& ref : comps) {
    Component* c = ref.getIfAlive();
    if (!c || !c->active_) continue;
    setActive(*c, false);
    invokeStep(*c, "disabled", [&] { c->onDisabled(); });
  }
  for (auto& ref : comps) {
    Component* c = ref.getIfAlive();
    if (!c) continue;
    if (c->created_) invokeStep(*c, "destroyed", [&] { c->onDestroyed(); });
    sequences_.stopOwner(c->id_);
    cancelScheduled(*c, {});
    forget(*c);
    c->markDestroyed();
  }
  // Ownership moves here from the parent or from the root list. The node leaves the tree but stays
  // allocated while its subtree is marked below; the reset then frees it all.
  std::unique_ptr<Node> owned;
  if (node.parent_) {
    node.parent_->detachChild(node, owned);
  } else {
    for (auto it = roots_.begin(); it != roots_.end(); ++it) {
      if (it->get() == &node) {
        owned = std::move(*it);
        roots_.erase(it);
        break;
      }
    }
  }
  std::vector<Node*> stack{&node};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    n->markDestroyed();
    for (auto& child : n->children_) stack.push_back(child.get());
  }
  owned.reset();
}

void World::forget(Component& c) {
  if (c.active_) setActive(c, false);
  // setActive leaves a component waiting for its first frame in this list, so it has to be taken
  // out separately before it is freed.
  awaitingStart_.remove(c);
}

void World::destroyAllNodes() {
  // Sequences and scheduled calls go first, then the survive mark is cleared on every root, so
  // that the ordinary unload takes all of them.
  sequences_.stopAll();
  scheduled_.clear();
  for (auto& root : roots_) root->survivesLoads_ = false;
  unloadSceneNodes();
}

void World::unloadSceneNodes() {
  // Only the mark on a root counts here; a mark on a child does not save it. The roots are
  // collected first and flushed after the loop, because destroying a root erases it from roots_.
  std::vector<Node*> doomed;
  for (auto& root : roots_) {
    if (!root->survivesLoads_) doomed.push_back(root.get());
  }
  for (Node* n : doomed) requestDestroy(*n);
  flushDestroyed();
}

void World::logStepError(Component& component, const char* step, const std::string& what) {
  log::errorf("{}: {} step failed: {}", component.describe(), step, what);
}

void World::throwMissingService(const char* name) {
  throw std::logic_error(fmt::format("the platform service {} is not available", name));
}

}  // namespace qv::scene
