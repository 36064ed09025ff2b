/*
 * Turns each frame's pointer reports into down, drag, up and cancel calls on pointer targets.
 * `route` handles a press first, which hit-tests the layout and may add a capture, then `follow`,
 * which looks that capture up by id and passes on movement or a lift. Widget code may change both
 * the tree and the capture list, so the source is invalidated after down, drag and up calls, and
 * captures are looked up again rather than kept across a call. An id missing from the frame's
 * report has its capture cancelled at the end.
 */
#include "platform/ui/pointer_router.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/log/log.h"
#include "platform/scene/node.h"
#include "platform/ui/hit_test.h"

namespace qv::ui {

namespace {

// A widget that throws is logged like a failing frame step, and the frame goes on.
template <class F>
auto deliver(PointerTarget& target, const char* what, F&& f) -> decltype(f()) {
  try {
    return f();
  } catch (const std::exception& e) {
    log::errorf("{} of {} failed: {}", what, target.describe(), e.what());
  } catch (...) {
    log::errorf("{} of {} failed", what, target.describe());
  }
  // After a throw the caller gets a value-initialised result: false for a press, so a target that
  // fails in `onPointerDown` does not capture the pointer.
  return decltype(f())();
}

PointerEvent makeEvent(const PointerState& pointer, glm::vec2 pressPosition, glm::vec2 last,
                       const LayoutEntry& entry) {
  return {pointer.id,
          pointer.position,
          pressPosition,
          pointer.position - last,
          entryFractions(entry, pointer.position),
          entryContains(entry, pointer.position)};
}

// The layout entry of a captured target that may still take its pointer.
const LayoutEntry* usableEntry(const UiLayout& layout, PointerTarget* target) {
  if (!target || target->destroying() || !target->isActiveAndEnabled()) return nullptr;
  const LayoutEntry* e = layout.find(target->node());
  // A dialog opened in the middle of a press makes the held target unusable, even though the
  // pointer went down before the dialog was there.
  if (!e || blockedByModal(layout, layout.indexOf(*e))) return nullptr;
  return e;
}

}  // namespace

void PointerRouter::route(std::span<const PointerState> pointers, LayoutSource& source) {
  for (auto& c : captures_) c.seen = false;
  for (const PointerState& pointer : pointers) {
    // Skipping the pointer also leaves its capture unseen, so a held widget gets a cancel below
    // instead of NaN coordinates.
    if (!std::isfinite(pointer.position.x) || !std::isfinite(pointer.position.y)) continue;
    if (pointer.down) {
      // A second down for an id that is still held ends the old press first, which keeps one
      // capture per id.
      cancel(pointer.id);
      press(pointer, source);
    }
    // Runs in the press frame too, so a tap that goes down and up in one frame delivers both
    // calls.
    follow(pointer, source);
  }
  // The ids are gathered first because `cancel` erases from `captures_` and runs widget code,
  // either of which would upset the loop over it.
  std::vector<PointerId> vanished;
  for (const auto& c : captures_) {
    if (!c.seen) vanished.push_back(c.id);
  }
  for (PointerId id : vanished) cancel(id);
}

void PointerRouter::press(const PointerState& pointer, LayoutSource& source) {
  const UiLayout& layout = source.layout();
  const HitResult hit = hitTest(layout, pointer.position);
  if (!hit.entry) return;
  const auto receiver = receiverOf(layout, *hit.entry);
  if (!receiver) return;
  const LayoutEntry& entry = layout.entries[*receiver];
  PointerTarget& target = *entry.target;
  // Taken before the call, since the widget may destroy itself in `onPointerDown`; the capture
  // then holds a dead handle, not a dangling pointer.
  const scene::Ref<PointerTarget> handle(&target);
  const PointerEvent event = makeEvent(pointer, pointer.position, pointer.position, entry);
  const bool taken = deliver(target, "pointer down", [&] { return target.onPointerDown(event); });
  source.invalidate();
  if (taken) captures_.push_back({pointer.id, handle, pointer.position, pointer.position, false});
}

void PointerRouter::follow(const PointerState& pointer, LayoutSource& source) {
  Capture* capture = find(pointer.id);
  if (!capture) return;
  capture->seen = true;
  PointerTarget* target = capture->target.getIfAlive();
  const LayoutEntry* entry = usableEntry(source.layout(), target);
  if (!entry) {
    cancel(pointer.id);
    return;
  }
  const PointerEvent event =
      makeEvent(pointer, capture->pressPosition, capture->lastPosition, *entry);
  // A press stores its own position as the last one, so an unmoved pointer sends no drag. Moving
  // from x 10 to 14 gives a delta of 4, computed before the last position is overwritten.
  if (pointer.position != capture->lastPosition) {
    capture->lastPosition = pointer.position;
    deliver(*target, "pointer drag", [&] { target->onPointerDrag(event); });
    source.invalidate();
    if (!find(pointer.id)) return;  // the drag's code dropped every pointer
  }
  if (pointer.up) {
    // Let go first: the lift may run code that routes again or cancels everything.
    std::erase_if(captures_, [&](const Capture& c) { return c.id == pointer.id; });
    if (target->isActiveAndEnabled()) {
      deliver(*target, "pointer up", [&] { target->onPointerUp(event); });
    }
    source.invalidate();
  } else if (!pointer.held) {
    // Neither touching nor lifted this frame: the press is over without an up, so the target hears
    // a cancel.
    cancel(pointer.id);
  }
}

void PointerRouter::cancel(PointerId id) {
  const auto it = std::find_if(captures_.begin(), captures_.end(),
                               [id](const Capture& c) { return c.id == id; });
  if (it == captures_.end()) return;
  const scene::Ref<PointerTarget> target = it->target;
  // Erased before the callback, so widget code that calls back into the router no longer finds
  // this capture, and the loop in `cancelAll` gets shorter with each call.
  captures_.erase(it);
  if (PointerTarget* t = target.getIfAlive()) {
    deliver(*t, "pointer cancel", [&] { t->onPointerCancel(id); });
  }
}

void PointerRouter::cancelAll() {
  while (!captures_.empty()) cancel(captures_.front().id);
}

bool PointerRouter::capturing(PointerId id) const {
  return find(id) != nullptr;
}

PointerTarget* PointerRouter::captureOf(PointerId id) const {
  const Capture* c = find(id);
  return c ? c->target.getIfAlive() : nullptr;
}

PointerRouter::Capture* PointerRouter::find(PointerId id) {
  for (auto& c : captures_) {
    if (c.id == id) return &c;
  }
  return nullptr;
}

const PointerRouter::Capture* PointerRouter::find(PointerId id) const {
  for (const auto& c : captures_) {
    if (c.id == id) return &c;
  }
  return nullptr;
}

}  // namespace qv::ui
