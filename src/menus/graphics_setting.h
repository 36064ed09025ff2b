#pragma once
// Graphics_Setting: the Graphics row of the settings dialog. Its button steps through Auto, Low,
// Medium and High; the choice is stored under "Graphics" at once and applied to the renderer at
// once. The caption shows the stored choice each time the row is shown.

#include <string>

#include "platform/scene/ref.h"
#include "platform/ui/label.h"
#include "ui/base_ui.h"

namespace qv::scene {
class TypeRegistry;
}

namespace quorvale {

class Graphics_Setting : public BaseUI {
 public:
  qv::scene::Ref<qv::ui::Label> ref_Caption;  // shows "AUTO", "LOW", "MEDIUM" or "HIGH"

  void onEnabled() override;

  static void registerType(qv::scene::TypeRegistry& registry);

 protected:
  // "Graphics": the next choice, wrapping from High back to Auto.
  void buttonAction(const std::string& name) override;

 private:
  void showChoice();
};

}  // namespace quorvale
