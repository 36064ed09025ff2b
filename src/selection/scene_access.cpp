/*
 * Small helpers through which components reach nodes, labels and saved values. A reference that is
 * no longer alive or an index out of range ends in an error log naming the owner, not in an
 * exception, so the caller's remaining steps still run.
 */
#include "selection/scene_access.h"

#include "platform/log/log.h"
#include "platform/prefs/pref_store.h"
#include "platform/scene/component.h"
#include "platform/scene/world.h"
#include "platform/ui/label.h"

namespace quorvale::selection {

void setShown(const qv::scene::Component& owner, const qv::scene::Ref<qv::scene::Node>& node,
              bool shown, std::string_view what) {
  if (auto* n = node.getIfAlive()) {
    n->setShown(shown);
    return;
  }
  qv::log::errorf("{}: cannot {} {}: it is {}", owner.describe(), shown ? "show" : "hide", what,
                  node.describe());
}

void setText(const qv::scene::Component& owner, const qv::scene::Ref<qv::ui::Label>& label,
             const std::string& text, std::string_view what) {
  if (auto* l = label.getIfAlive()) {
    l->setText(text);
    return;
  }
  qv::log::errorf("{}: cannot write \"{}\" into {}: it is {}", owner.describe(), text, what,
                  label.describe());
}

// Goes through the owner's world, so the owner must already belong to one.
qv::prefs::PrefStore& prefsOf(const qv::scene::Component& owner) {
  return owner.world().requireService<qv::prefs::PrefStore>();
}

bool checkIndex(const qv::scene::Component& owner, std::int64_t index, std::size_t size,
                std::string_view what) {
  // With a size of 5, index 4 passes and 5 is refused; a negative index is turned away before the
  // cast to an unsigned type.
  if (index >= 0 && static_cast<std::size_t>(index) < size) return true;
  // An empty list has its own message because size - 1 would wrap round to a huge number.
  if (size == 0) {
    qv::log::errorf("{}: {} {} asked for, but the scene gave it none", owner.describe(), what,
                    index);
  } else {
    qv::log::errorf("{}: there is no {} {}; the scene gave it 0 to {}", owner.describe(), what,
                    index, size - 1);
  }
  return false;
}

}  // namespace quorvale::selection
