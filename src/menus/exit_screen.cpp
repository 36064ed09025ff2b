/*
 * Runs the exit dialog's buttons and puts the entries' pictures in place. The public handlers do
 * no work themselves: they give BaseUI's click sequence a closure, and that closure calls the
 * private method that acts. The phone service is looked up when the action runs, so a missing one
 * costs a log line and the dialog stays usable.
 */
#include "menus/exit_screen.h"

#include "platform/log/log.h"
#include "platform/phone/phone.h"
#include "platform/scene/node.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"

namespace quorvale {

void Exit_Screen::ButtonClicked(std::int32_t Id) {
  startClickSequence([this, Id] { butttonClick(Id); });
}

// The closure keeps its own string, so the name is still valid whenever the click sequence gets to
// it.
void Exit_Screen::BaiscButton(std::string name) {
  startClickSequence([this, name = std::move(name)] { basicbutttonClick(name); });
}

void Exit_Screen::butttonClick(std::int32_t Id) const {
  // With three entries, 0 to 2 pass, while -1 and 3 are logged and dropped.
  if (Id < 0 || static_cast<std::size_t>(Id) >= ref_Hot_Games.size()) {
    qv::log::errorf("{}: there is no cross-promotion entry {} (it has {})", describe(), Id,
                    ref_Hot_Games.size());
    return;
  }
  auto* phone = world().service<qv::phone::Phone>();
  if (phone == nullptr) {
    qv::log::warningf("{}: there is no phone to open a link with", describe());
    return;
  }
  phone->openUrl(ref_Hot_Games[static_cast<std::size_t>(Id)].game_Link);
}

void Exit_Screen::basicbutttonClick(const std::string& name) {
  if (name == "YES") {
    if (auto* phone = world().service<qv::phone::Phone>()) {
      phone->quit();
    } else {
      qv::log::warningf("{}: there is no phone to quit through", describe());
    }
  } else if (name == "NO") {
    node().setShown(false);
  }
}

void Exit_Screen::Set_Images() {
  for (const Ref_HotGames_Meta& game : ref_Hot_Games) {
    if (auto* image = game.game_Image.getIfAlive()) {
      image->sprite = game.game_Sprite;
    } else {
      // A dead image reference is reported and the loop goes on, so the remaining entries still
      // get their pictures.
      qv::log::errorf("{}: the entry \"{}\" has no image to show its picture in", describe(),
                      game.item_Name);
    }
  }
}

void Exit_Screen::registerType(qv::scene::TypeRegistry& registry) {
  using T = Exit_Screen;
  registry.add<T>("Exit_Screen")
      .field("ref_Hot_Games", &T::ref_Hot_Games)
      .operation("ButtonClicked", static_cast<void (T::*)(std::int32_t)>(&T::ButtonClicked))
      .operation("BaiscButton", &T::BaiscButton)
      .operation("Set_Images", &T::Set_Images);
}

}  // namespace quorvale
