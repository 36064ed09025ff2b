/*
 * Turns a backend name into an object the caller owns; "off" and unknown names both end in OffAds,
 * so the result is never null.
 */
#include "platform/ads/ad_backend.h"

#include <string>

#include "platform/ads/house_ads.h"
#include "platform/log/log.h"

namespace qv::ads {

std::unique_ptr<AdBackend> makeAdBackend(std::string_view name) {
  if (name == "house") return std::make_unique<HouseAds>();
  if (name != "off") log::errorf("ads: there is no ad backend named \"{}\"; ads are off", name);
  return std::make_unique<OffAds>();
}

}  // namespace qv::ads
