#pragma once
// The phone in a browser: addresses open in a new tab, and a share goes to the browser's share
// sheet where it has one, or is copied to the clipboard with a notice that says so.

#include "platform/phone/phone.h"

namespace qv::phone {

class WebPhone final : public Phone {
 public:
  explicit WebPhone(PhoneSettings settings) : Phone(std::move(settings)) {}

 protected:
  bool systemOpenUrl(const std::string& url) override;
  std::string systemShare(const ShareRequest& request) override;
};

}  // namespace qv::phone
