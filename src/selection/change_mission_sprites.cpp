/*
 * Steps through a list of picture nodes while btn_index records which one is on show. The two
 * buttons touch only the picture being left and the one reached, so they depend on btn_index being
 * right, whereas showPicture sets the state of the whole list. Node changes go through
 * setPictureShown, which logs a bad index or dead node and carries on.
 */
#include "selection/change_mission_sprites.h"

#include "core/sound_request.h"
#include "platform/scene/type_registry.h"
#include "selection/scene_access.h"

namespace quorvale {

void change_Mission_Sprites::onFirstFrame() {
  if (pictureChosen_) return;
  btn_index = 0;
  setPictureShown(0, true);
}

void change_Mission_Sprites::showPicture(std::int32_t index) {
  // The check comes before pictureChosen_ is set, so a refused index still leaves onFirstFrame to
  // show picture 0.
  if (!selection::checkIndex(*this, index, mission_Sprites.size(), "mission picture")) return;
  pictureChosen_ = true;
  btn_index = index;
  for (std::int32_t n = 0; n <= last(); ++n) setPictureShown(n, n == index);
}

void change_Mission_Sprites::Next_button() {
  requestSound(SoundRequest::buttonClick);
  if (mission_Sprites.empty()) return;
  ++btn_index;
  if (btn_index > last()) {
    btn_index = 0;
    // With three pictures, index 2 steps to 3, past last(), and wraps to 0. Hiding comes before
    // showing because with a single picture both calls reach the same node.
    setPictureShown(last(), false);
    setPictureShown(0, true);
  } else {
    setPictureShown(btn_index, true);
    setPictureShown(btn_index - 1, false);
  }
}

void change_Mission_Sprites::Back_button() {
  requestSound(SoundRequest::buttonClick);
  if (mission_Sprites.empty()) return;
  --btn_index;
  if (btn_index < 0) btn_index = last();
  // Stepping down lands on last() only through the wrap, so the picture to hide is then 0 and not
  // btn_index + 1.
  if (btn_index == last()) {
    setPictureShown(0, false);
    setPictureShown(last(), true);
  } else {
    setPictureShown(btn_index + 1, false);
    setPictureShown(btn_index, true);
  }
}

void change_Mission_Sprites::setPictureShown(std::int32_t index, bool shown) const {
  if (!selection::checkIndex(*this, index, mission_Sprites.size(), "mission picture")) return;
  selection::setShown(*this, mission_Sprites[static_cast<std::size_t>(index)], shown,
                      "a mission picture");
}

void change_Mission_Sprites::registerType(qv::scene::TypeRegistry& registry) {
  using T = change_Mission_Sprites;
  registry.add<T>("change_Mission_Sprites")
      .field("mission_Sprites", &T::mission_Sprites)
      .operation("Next_button", &T::Next_button)
      .operation("Back_button", &T::Back_button);
}

}  // namespace quorvale
