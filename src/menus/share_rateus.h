#pragma once
// share_rateus: the share and rate buttons. Sharing offers the game's title and its store page
// to the phone's share sheet under "Share Via", at the end of the frame of the tap; rating opens
// the same store page. The page is the phone's store link for the game's own app id, taken once
// when the component is created.

#include <string>

#include "platform/scene/component.h"

namespace qv::scene {
class TypeRegistry;
}

namespace quorvale {

class share_rateus : public qv::scene::Component {
 public:
  static constexpr const char* kTitle = "Quorvale";
  static constexpr const char* kChooserTitle = "Share Via";

  void OnAndroidTextSharingClick();
  void RateUs();

  [[nodiscard]] const std::string& shareSubject() const { return subject; }
  [[nodiscard]] const std::string& shareBody() const { return body; }

  void onCreated() override;

  static void registerType(qv::scene::TypeRegistry& registry);

 private:
  qv::time::Sequence ShareAndroidText();

  std::string subject = kTitle;
  std::string body;
};

}  // namespace quorvale
