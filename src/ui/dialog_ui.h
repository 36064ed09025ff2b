#pragma once
// DialogUI: a dialog whose only button closes it. Its "Close" button hides the dialog's node
// after the click sequence; any other name does nothing. The menu's settings, free-coins and
// exit dialogs are plain dialogs of this kind until each gets a screen of its own.

#include <string>

#include "ui/base_ui.h"

namespace qv::scene {
class TypeRegistry;
}

namespace quorvale {

class DialogUI : public BaseUI {
 public:
  static void registerType(qv::scene::TypeRegistry& registry);

 protected:
  void buttonAction(const std::string& name) override;
};

}  // namespace quorvale
