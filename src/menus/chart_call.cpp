/*
 * Registers two operations that scenes can bind by name; neither affects play, though Call() needs
 * the world to provide a PrefStore.
 */
#include "menus/chart_call.h"

#include "core/saved_state_keys.h"
#include "platform/prefs/pref_store.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"

namespace quorvale {

void ChartCall::Call() {
  (void)world().requireService<qv::prefs::PrefStore>().getInt(keys::kRemoveAds, 0);
}

void ChartCall::registerType(qv::scene::TypeRegistry& registry) {
  registry.add<ChartCall>("ChartCall")
      .operation("Call", &ChartCall::Call)
      .operation("CallRequest", &ChartCall::CallRequest);
}

}  // namespace quorvale
