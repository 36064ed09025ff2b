#include "platform/phone/recording_phone.h"

namespace qv::phone {

bool RecordingPhone::systemOpenUrl(const std::string& url) {
  if (!systemOpens_) return false;
  opened_.push_back(url);
  return true;
}

std::string RecordingPhone::systemShare(const ShareRequest& request) {
  shares_.push_back(request);
  return request.chooserTitle + ": shared";
}

}  // namespace qv::phone
