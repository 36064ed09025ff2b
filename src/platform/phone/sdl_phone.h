#pragma once
// The desktop phone: addresses go to SDL_OpenURL (the desktop's own opener, started without a
// shell), and a share puts the text on the clipboard, since a desktop has no share sheet, with
// a notice that says so. The clipboard needs SDL's video subsystem; without it the notice says
// the copy failed.

#include "platform/phone/phone.h"

namespace qv::phone {

class SdlPhone final : public Phone {
 public:
  explicit SdlPhone(PhoneSettings settings) : Phone(std::move(settings)) {}

  // The clipboard text of a share: the subject, a line break, the body (the body alone when
  // there is no subject).
  static std::string clipboardText(const ShareRequest& request);

 protected:
  bool systemOpenUrl(const std::string& url) override;
  std::string systemShare(const ShareRequest& request) override;
};

}  // namespace qv::phone
