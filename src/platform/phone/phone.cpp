#include "platform/phone/phone.h"

#include "platform/log/log.h"
#include "platform/phone/web_address.h"

namespace qv::phone {

Phone::Phone(PhoneSettings settings) : settings_(std::move(settings)) {}

bool Phone::openUrl(std::string_view url) {
  const AddressCheck check = checkWebAddress(url);
  if (!check.ok) {
    log::warningf("phone: not opening \"{}\": {}", printableForLog(url), check.reason);
    return false;
  }
  return systemOpenUrl(std::string(url));
}

std::string Phone::storeLink() const {
  return "https://" + settings_.storeHost +
         "/store/apps/details?id=" + percentEncode(settings_.appId);
}

void Phone::quit() {
  if (!quitRequested_) log::info("phone: quit requested");
  quitRequested_ = true;
}

void Phone::share(std::string_view subject, std::string_view body, std::string_view chooserTitle) {
  std::string text =
      systemShare(ShareRequest{std::string(subject), std::string(body), std::string(chooserTitle)});
  if (text.empty()) return;
  notice_.text = std::move(text);
  ++notice_.serial;
}

}  // namespace qv::phone
