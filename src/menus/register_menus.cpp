/*
 * Passes one type registry to each menu component's static registerType in turn, so the names
 * scene files use stay beside the class they belong to and this list only decides which menu
 * components are known.
 */
#include "menus/register_menus.h"

#include "menus/chart_call.h"
#include "menus/daily_reward.h"
#include "menus/exit_screen.h"
#include "menus/ghost_setting.h"
#include "menus/graphics_setting.h"
#include "menus/loading_bar.h"
#include "menus/loading_scene.h"
#include "menus/main_menu_ui.h"
#include "menus/my_add_script.h"
#include "menus/setting_screen.h"
#include "menus/share_rateus.h"
#include "menus/sound_controller.h"
#include "menus/splash_settings.h"
#include "menus/store_screen_ui.h"
#include "menus/video_screen.h"

namespace quorvale {

// A new menu component needs its header included above and a call here. The registry is only
// borrowed for the call; this function keeps no reference to it.
void registerMenuComponents(qv::scene::TypeRegistry& registry) {
  Sound_Controller::registerType(registry);
  MyAddScript::registerType(registry);
  ChartCall::registerType(registry);
  MainMenuUI::registerType(registry);
  Store_ScreenUI::registerType(registry);
  Setting_Screen::registerType(registry);
  Graphics_Setting::registerType(registry);
  Ghost_Setting::registerType(registry);
  Daily_Reward::registerType(registry);
  Exit_Screen::registerType(registry);
  Video_Screen::registerType(registry);
  share_rateus::registerType(registry);
  Splash_settings::registerType(registry);
  loadingScene::registerType(registry);
  loading_bar::registerType(registry);
}

}  // namespace quorvale
