#pragma once
// Ghost_Setting: the Ghost row of the settings dialog. Its toggle switches the ghost of a
// level's best run on and off (off on a fresh install); the choice is stored under "Ghost" at
// once (1 on, 0 off) and the next level started reads it. The toggle shows the stored choice
// each time the row is shown.

#include <string>

#include "platform/scene/node.h"
#include "platform/scene/ref.h"
#include "platform/scene/value_types.h"
#include "ui/base_ui.h"

namespace qv::scene {
class TypeRegistry;
}

namespace quorvale {

class Ghost_Setting : public BaseUI {
 public:
  qv::scene::Ref<qv::scene::Node> ref_Toggle;  // its Image shows OnSprite or OffSprite
  qv::SpriteRef OnSprite;
  qv::SpriteRef OffSprite;

  [[nodiscard]] bool ghostOn() const;

  void onEnabled() override;

  static void registerType(qv::scene::TypeRegistry& registry);

 protected:
  // "Ghost": switches the setting over.
  void buttonAction(const std::string& name) override;

 private:
  void showChoice();
};

}  // namespace quorvale
