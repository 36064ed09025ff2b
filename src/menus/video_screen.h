#pragma once
// Video_Screen: the free-coins video dialog that the main menu, the store and the garage open.
// Its only action is "BACK", which closes it. A video watched from it pays nothing, and the
// dialog's wording says so.

#include <string>

#include "platform/scene/node.h"
#include "platform/scene/ref.h"
#include "ui/base_ui.h"

namespace qv::scene {
class TypeRegistry;
}

namespace quorvale {

class Video_Screen : public BaseUI {
 public:
  qv::scene::Ref<qv::scene::Node> Congrats_Text;  // no operation uses it
  qv::scene::Ref<qv::scene::Node> Failed_Text;    // no operation uses it

  static void registerType(qv::scene::TypeRegistry& registry);

 protected:
  void buttonAction(const std::string& name) override;
};

}  // namespace quorvale
