#pragma once
// A list of components the world visits every frame (those with a frame step, those awaiting
// their first frame, those of one class). Adding appends; removing leaves a hole, so a pass
// over the list can go on while steps add and remove; tidy() between passes closes the holes
// and puts the list back in the order the components were made.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/scene/component.h"

namespace qv::scene {

class ComponentList {
 public:
  // `slot` is the component's field that holds its place in this list.
  explicit ComponentList(std::size_t Component::*slot) : slot_(slot) {}

  void add(Component& component);
  void remove(Component& component);
  [[nodiscard]] bool contains(const Component& component) const {
    return component.*slot_ != Component::kNotListed;
  }
  void tidy();

  [[nodiscard]] std::size_t size() const { return items_.size(); }
  // Null where a component was removed since the last tidy().
  [[nodiscard]] Component* operator[](std::size_t index) const { return items_[index]; }

 private:
  std::size_t Component::*slot_;
  std::vector<Component*> items_;
  std::uint64_t highestId_ = 0;
  bool holes_ = false;
  bool unordered_ = false;
};

}  // namespace qv::scene
