/*
 * Keeps requests in memory in call order; pictures also go on to the base class, which saves them.
 */
#include "platform/phone/recording_phone.h"

namespace qv::phone {

bool RecordingPhone::systemOpenUrl(const std::string& url) {
  // Refused addresses are not recorded, so opened() lists accepted ones only.
  if (!systemOpens_) return false;
  opened_.push_back(url);
  return true;
}

std::string RecordingPhone::systemShare(const ShareRequest& request) {
  shares_.push_back(request);
  return request.chooserTitle + ": shared";
}

std::string RecordingPhone::systemSharePicture(const PictureShare& picture) {
  pictures_.push_back(picture);
  return Phone::systemSharePicture(picture);
}

}  // namespace qv::phone
