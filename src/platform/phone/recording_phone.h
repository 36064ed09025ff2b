#pragma once
// The test phone: nothing reaches the system. It records every address that passed the checks
// and every share, and can play a system that refuses to open addresses.

#include <vector>

#include "platform/phone/phone.h"

namespace qv::phone {

class RecordingPhone final : public Phone {
 public:
  explicit RecordingPhone(PhoneSettings settings = {}) : Phone(std::move(settings)) {}

  // Addresses handed to the system, in order.
  [[nodiscard]] const std::vector<std::string>& opened() const { return opened_; }
  [[nodiscard]] const std::vector<ShareRequest>& shares() const { return shares_; }
  // Pictures offered, in order; they are kept like the desktop keeps them (see Phone).
  [[nodiscard]] const std::vector<PictureShare>& pictures() const { return pictures_; }
  // false: the system refuses every address (openUrl then returns false).
  void setSystemOpens(bool opens) { systemOpens_ = opens; }

 protected:
  bool systemOpenUrl(const std::string& url) override;
  std::string systemShare(const ShareRequest& request) override;
  std::string systemSharePicture(const PictureShare& picture) override;

 private:
  std::vector<std::string> opened_;
  std::vector<ShareRequest> shares_;
  std::vector<PictureShare> pictures_;
  bool systemOpens_ = true;
};

}  // namespace qv::phone
