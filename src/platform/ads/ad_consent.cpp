/*
 * Keeps the consent decision in the preference store when there is one, and otherwise in a member
 * that lasts as long as the object.
 */
#include "platform/ads/ad_consent.h"

#include "platform/prefs/pref_store.h"

namespace qv::ads {

std::optional<bool> AdConsent::decision() const {
  if (store_ == nullptr) return inMemory_;
  // A value stored under the key with another type counts as no decision.
  if (store_->typeOf(kKey) != prefs::PrefType::int32) return std::nullopt;
  return store_->getInt(kKey) != 0;
}

void AdConsent::record(bool accept) {
  if (store_ == nullptr) {
    inMemory_ = accept;
    return;
  }
  store_->setInt(kKey, accept ? 1 : 0);
}

}  // namespace qv::ads
