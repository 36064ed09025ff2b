/*
 * Gathers the registerType calls of the selection components behind one function, so its caller
 * needs a registry but none of the component headers.
 */
#include "selection/register_selection.h"

#include "selection/animal_selection_handler.h"
#include "selection/car_rotation.h"
#include "selection/car_selection_handler.h"
#include "selection/change_mission_sprites.h"
#include "selection/level_selection_ui.h"
#include "selection/mission_selection_ui.h"

namespace quorvale {

// A component added to these screens needs its own call here.
void registerSelectionComponents(qv::scene::TypeRegistry& registry) {
  car_selection_Handler::registerType(registry);
  Car_Rotation::registerType(registry);
  Mission_SelectionUI::registerType(registry);
  change_Mission_Sprites::registerType(registry);
  Level_SelectionUI::registerType(registry);
  Animal_Selection_Handler::registerType(registry);
}

}  // namespace quorvale
