/*
 * Keeps one function pointer that turns the controller's menu reference into a BaseUI, so the
 * lookup works without the full MainMenuUI type.
 */
#include "ui/main_menu_link.h"

#include <atomic>

#include "core/game_controller.h"

namespace quorvale {
namespace {

std::atomic<MainMenuAccess> g_access{nullptr};

}  // namespace

void installMainMenuAccess(MainMenuAccess access) {
  g_access.store(access);
}

BaseUI* registeredMainMenu() {
  const MainMenuAccess access = g_access.load();
  if (access == nullptr) return nullptr;
  const auto& menu = Game_Controller::Instance().ref_MainMenuUI;
  // Must precede the dereference below.
  if (!menu.alive()) return nullptr;
  return access(*menu.get());
}

}  // namespace quorvale
