#include "menus/register_menus.h"

#include "menus/chart_call.h"
#include "menus/my_add_script.h"
#include "menus/sound_controller.h"

namespace quorvale {

void registerMenuComponents(qv::scene::TypeRegistry& registry) {
  Sound_Controller::registerType(registry);
  MyAddScript::registerType(registry);
  ChartCall::registerType(registry);
}

}  // namespace quorvale
