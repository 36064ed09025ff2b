/*
 * Hides the dialog's own node when the action name is "BACK", ignores any other name, and
 * registers two node references and ButtonClicked under their string names.
 */
#include "menus/video_screen.h"

#include "platform/scene/type_registry.h"

namespace quorvale {

void Video_Screen::buttonAction(const std::string& name) {
  if (name == "BACK") node().setShown(false);
}

void Video_Screen::registerType(qv::scene::TypeRegistry& registry) {
  registry.add<Video_Screen>("Video_Screen")
      .field("Congrats_Text", &Video_Screen::Congrats_Text)
      .field("Failed_Text", &Video_Screen::Failed_Text)
      .operation("ButtonClicked", &BaseUI::ButtonClicked);
}

}  // namespace quorvale
