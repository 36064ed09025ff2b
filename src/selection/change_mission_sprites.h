#pragma once
// change_Mission_Sprites: the carousel of mission pictures beside the mission list. One picture
// is on show at a time; "next" and "back" step through them with a wrap at either end. Moving the
// carousel selects nothing.

#include <cstdint>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/scene/ref.h"

namespace qv::scene {
class TypeRegistry;
}

namespace quorvale {

class change_Mission_Sprites : public qv::scene::Component {
 public:
  std::vector<qv::scene::Ref<qv::scene::Node>> mission_Sprites;

  void Next_button();
  void Back_button();

  [[nodiscard]] std::int32_t shownPicture() const { return btn_index; }

  void onFirstFrame() override;

  static void registerType(qv::scene::TypeRegistry& registry);

 private:
  void setPictureShown(std::int32_t index, bool shown) const;
  [[nodiscard]] std::int32_t last() const {
    return static_cast<std::int32_t>(mission_Sprites.size()) - 1;
  }

  std::int32_t btn_index = 0;
};

}  // namespace quorvale
