/*
 * Gives scene buttons access to banners, interstitials and rewarded videos. Calls go through
 * ads(), which looks the service up afresh and logs when it is absent, so each operation then
 * simply does nothing. Consent is recorded at creation and checked on the first frame before the
 * package is initialised.
 */
#include "menus/my_add_script.h"

#include "platform/ads/ad_mediation.h"
#include "platform/log/log.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"
#include "ui/scene_access.h"

namespace quorvale {

qv::ads::AdMediation* MyAddScript::ads() const {
  auto* mediation = world().service<qv::ads::AdMediation>();
  if (mediation == nullptr) qv::log::warningf("{}: there is no ad package", describe());
  return mediation;
}

void MyAddScript::onCreated() {
  // The null test comes first in the condition, so consentRecorded() is not reached without a
  // package.
  if (auto* a = ads(); a && !a->consentRecorded()) a->recordConsent(true);
}

void MyAddScript::onFirstFrame() {
  if (auto* a = ads(); a && a->consentRecorded()) a->initialise();
}

void MyAddScript::ShowBanner() {
  if (auto* a = ads()) a->showBanner(qv::ads::BannerPosition::bottom, qv::ads::BannerType::smart);
}

void MyAddScript::HideBanner() {
  if (auto* a = ads()) a->hideBanner();
}

void MyAddScript::ShowInterstitial() {
  if (auto* a = ads()) a->showInterstitial();
}

void MyAddScript::ShowRewardedVideo() {
  auto* a = ads();
  if (a == nullptr) return;
  // The video may end after this script is gone, for instance with its scene. A Ref can be tested
  // for that, where a captured `this` would dangle; the result is logged either way.
  a->showRewardedVideo([self = qv::scene::Ref<MyAddScript>(this)](bool completed) {
    if (MyAddScript* script = self.getIfAlive()) {
      script->CompleteMethod(completed);
    } else {
      logRewardGiven(completed);
    }
  });
}

// Also registered as an operation, so it can be reached without a video having run.
void MyAddScript::CompleteMethod(bool completed) {
  logRewardGiven(completed);
}

void MyAddScript::registerType(qv::scene::TypeRegistry& registry) {
  registry.add<MyAddScript>("MyAddScript")
      .operation("ShowBanner", &MyAddScript::ShowBanner)
      .operation("HideBanner", &MyAddScript::HideBanner)
      .operation("ShowInterstitial", &MyAddScript::ShowInterstitial)
      .operation("ShowRewardedVideo", &MyAddScript::ShowRewardedVideo)
      .operation("CompleteMethod", &MyAddScript::CompleteMethod);
}

}  // namespace quorvale
