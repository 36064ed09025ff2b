/*
 * Looks up the phone in the caller's world and passes on openUrl's result, so false covers both a
 * missing phone and a refused address.
 */
#include "ui/store_page.h"

#include "platform/log/log.h"
#include "platform/phone/phone.h"
#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace quorvale {

bool openStorePage(const qv::scene::Component& caller) {
  auto* phone = caller.world().service<qv::phone::Phone>();
  if (phone == nullptr) {
    qv::log::warningf("{}: there is no phone to open the store page", caller.describe());
    return false;
  }
  return phone->openUrl(phone->storeLink());
}

}  // namespace quorvale
