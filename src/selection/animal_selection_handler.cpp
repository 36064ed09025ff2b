/*
 * Keeps the large picture, the name, the thumbnail colours and the Next button in step with the
 * animal tapped last. A tap records the index, shows that animal's details, sets the button from
 * the lock state and then repaints the row. The number of open animals is read from the
 * preferences at each use instead of being cached. Enabling the panel replays the same path with
 * the remembered index.
 */
#include "selection/animal_selection_handler.h"

#include "core/saved_state_keys.h"
#include "platform/log/log.h"
#include "platform/prefs/pref_store.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "selection/scene_access.h"

namespace quorvale {

void Animal_Selection_Handler::onEnabled() {
  Basic_Level_Settings();
  selection::setShown(*this, Next_Btn, true, "Next_Btn");
  // Shows the first animal as a fallback: if the remembered index is refused, Click_Animal returns
  // before it changes the picture.
  if (!ref_Animals_Details.empty()) showAnimal(ref_Animals_Details.front());
  Click_Animal(current_level_Cliked);
  qv::log::infof("{}: animal {} highlighted, {} before", describe(), current_level_Cliked,
                 pre_level_Cliked);
}

void Animal_Selection_Handler::Click_Animal(std::int32_t animal_no) {
  // The check comes before any state changes, so a refused index leaves the current highlight as
  // it was.
  if (!selection::checkIndex(*this, animal_no, ref_Animals_Details.size(), "animal")) return;
  pre_level_Cliked = current_level_Cliked;
  current_level_Cliked = animal_no;
  showAnimal(ref_Animals_Details[static_cast<std::size_t>(animal_no)]);
  Check_Lock(animal_no);
  click_Effect();
}

std::int32_t Animal_Selection_Handler::openCount() const {
  return selection::prefsOf(*this).getInt(keys::missionLevelsKey(1), keys::kDefaultMissionLevels);
}

void Animal_Selection_Handler::Basic_Level_Settings() const {
  colourByLock(openCount());
  click_Effect();
}

void Animal_Selection_Handler::colourByLock(std::int32_t openAnimals) const {
  for (std::size_t i = 0; i < ref_Animals_Details.size(); ++i) {
    if (auto* thumbnail = ref_Animals_Details[i].ref_animal_image.getIfAlive()) {
      // With one open animal only index 0 is white; a count of zero or less locks them all. The
      // signed cast keeps a negative count from turning into a huge unsigned one.
      thumbnail->color = static_cast<std::int64_t>(i) < openAnimals ? kOpen : kLocked;
    } else {
      qv::log::errorf("{}: animal {} has no thumbnail", describe(), i);
    }
  }
}

void Animal_Selection_Handler::click_Effect() const {
  // The lock colours have to be painted first. This clears the previous highlight, and doing it
  // last would wipe out the new one. A locked animal that is tapped therefore gets the highlight
  // colour instead of black.
  colourByLock(openCount());
  for (std::size_t i = 0; i < ref_Animals_Details.size(); ++i) {
    if (auto* mark = ref_Animals_Details[i].ref_selected_mark.getIfAlive()) {
      mark->setShown(static_cast<std::int64_t>(i) == current_level_Cliked);
    }
  }
  if (!selection::checkIndex(*this, current_level_Cliked, ref_Animals_Details.size(), "animal"))
    return;
  if (auto* thumbnail = ref_Animals_Details[static_cast<std::size_t>(current_level_Cliked)]
                            .ref_animal_image.getIfAlive()) {
    thumbnail->color = kHighlighted;
  }
}

void Animal_Selection_Handler::Check_Lock(std::int32_t levelno) const {
  // Indices start at 0 and the count at 1, hence the strict comparison: with 1 open animal, index
  // 0 shows the button and index 1 hides it.
  selection::setShown(*this, Next_Btn, levelno < openCount(), "Next_Btn");
}

void Animal_Selection_Handler::showAnimal(const Animals_Details& animal) const {
  selection::setText(*this, animal_name, animal.ref_animal_name, "animal_name");
  if (auto* picture = animal_Image.getIfAlive()) {
    picture->sprite = animal.ref_animal_sprite;
  } else {
    qv::log::errorf("{}: animal_Image is {}", describe(), animal_Image.describe());
  }
}

void Animal_Selection_Handler::registerType(qv::scene::TypeRegistry& registry) {
  using T = Animal_Selection_Handler;
  registry.add<T>("Animal_Selection_Handler")
      .field("animal_name", &T::animal_name)
      .field("animal_Image", &T::animal_Image)
      .field("Next_Btn", &T::Next_Btn)
      .field("ref_Animals_Details", &T::ref_Animals_Details)
      .operation("Click_Animal", &T::Click_Animal);
}

}  // namespace quorvale
