/*
 * Turns a press into hiding the dialog: the registered operation is the inherited ButtonClicked,
 * whose sequence ends in buttonAction here.
 */
#include "ui/dialog_ui.h"

#include "platform/scene/node.h"
#include "platform/scene/type_registry.h"

namespace quorvale {

void DialogUI::buttonAction(const std::string& name) {
  if (name == "Close") node().setShown(false);
}

void DialogUI::registerType(qv::scene::TypeRegistry& registry) {
  registry.add<DialogUI>("DialogUI").operation("ButtonClicked", &BaseUI::ButtonClicked);
}

}  // namespace quorvale
