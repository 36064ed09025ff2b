/*
 * Keeps component pointers in a vector while each component stores its own index, so finding and
 * removing one needs no search.
 */
#include "platform/scene/component_list.h"

#include <algorithm>

namespace qv::scene {

void ComponentList::add(Component& component) {
  if (contains(component)) return;
  // highestId_ does not drop on removal, so this may ask for a sort that changes nothing.
  if (component.id() < highestId_) unordered_ = true;
  highestId_ = std::max(highestId_, component.id());
  component.*slot_ = items_.size();
  items_.push_back(&component);
}

void ComponentList::remove(Component& component) {
  if (!contains(component)) return;
  items_[component.*slot_] = nullptr;
  component.*slot_ = Component::kNotListed;
  holes_ = true;
}

void ComponentList::tidy() {
  if (!holes_ && !unordered_) return;
  if (holes_) std::erase(items_, nullptr);
  if (unordered_) {
    std::sort(items_.begin(), items_.end(),
              [](const Component* a, const Component* b) { return a->id() < b->id(); });
  }
  // Erasing and sorting move entries, so the stored indexes must be renewed before remove() uses
  // them.
  for (std::size_t i = 0; i < items_.size(); ++i) items_[i]->*slot_ = i;
  holes_ = false;
  unordered_ = false;
}

}  // namespace qv::scene
