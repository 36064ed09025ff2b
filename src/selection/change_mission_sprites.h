#pragma once
// change_Mission_Sprites: the carousel of mission pictures beside the mission list. One picture
// is on show at a time; "next" and "back" step through them with a wrap at either end. Moving the
// carousel selects nothing; choosing a mission turns the carousel to that mission's picture
// (showPicture), and a picture so chosen before the carousel's first frame is kept.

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
  // Shows picture `index` alone; an index that names no picture changes nothing.
  void showPicture(std::int32_t index);

  [[nodiscard]] std::int32_t shownPicture() const { return btn_index; }

  void onFirstFrame() override;

  static void registerType(qv::scene::TypeRegistry& registry);

 private:
  void setPictureShown(std::int32_t index, bool shown) const;
  [[nodiscard]] std::int32_t last() const {
    return static_cast<std::int32_t>(mission_Sprites.size()) - 1;
  }

  std::int32_t btn_index = 0;
  bool pictureChosen_ = false;  // showPicture ran: the first frame keeps its picture
};

}  // namespace quorvale
