/*
 * Takes the store link from the phone service once at creation and uses it both for sharing and
 * for opening the store page, while each action looks the phone up again and only logs a warning
 * when there is none.
 */
#include "menus/share_rateus.h"

#include "platform/log/log.h"
#include "platform/phone/phone.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"
#include "platform/time/sequence.h"

namespace quorvale {

void share_rateus::onCreated() {
  if (const auto* phone = world().service<qv::phone::Phone>()) {
    body = phone->storeLink();
  } else {
    qv::log::warningf("{}: there is no phone to take the store link from", describe());
  }
}

void share_rateus::OnAndroidTextSharingClick() {
  startSequence(ShareAndroidText());
}

qv::time::Sequence share_rateus::ShareAndroidText() {
  // The phone is looked up after this wait, so no pointer to it is held while the sequence is
  // suspended.
  co_await qv::time::endOfFrame();
  if (auto* phone = world().service<qv::phone::Phone>()) {
    phone->share(subject, body, kChooserTitle);
  } else {
    qv::log::warningf("{}: there is no phone to share through", describe());
  }
}

void share_rateus::RateUs() {
  if (auto* phone = world().service<qv::phone::Phone>()) {
    phone->openUrl(body);
  } else {
    qv::log::warningf("{}: there is no phone to open the store page with", describe());
  }
}

void share_rateus::registerType(qv::scene::TypeRegistry& registry) {
  registry.add<share_rateus>("share_rateus")
      .operation("OnAndroidTextSharingClick", &share_rateus::OnAndroidTextSharingClick)
      .operation("RateUs", &share_rateus::RateUs);
}

}  // namespace quorvale
