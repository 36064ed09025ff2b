/*
 * Layers the sources of the phone settings over the built-in values. resolve() applies them
 * weakest first, and take() overwrites a field only with a present and usable candidate, so the
 * last usable one wins. The two fields are settled independently of each other.
 */
#include "platform/phone/phone_settings.h"

#include <cstdlib>
#include <optional>

#include "platform/log/log.h"
#include "platform/phone/web_address.h"
#include "platform/prefs/pref_store.h"

namespace qv::phone {
namespace {

using Check = bool (*)(std::string_view);

// Replaces `value` with `candidate` when the candidate is present and usable.
void take(std::string& value, const std::optional<std::string>& candidate, Check usable,
          std::string_view what, std::string_view source) {
  // A missing candidate is the normal case and gives no warning.
  if (!candidate) return;
  if (!usable(*candidate)) {
    log::warningf("phone: ignoring {} \"{}\" from {}: not usable", what,
                  printableForLog(*candidate), source);
    return;
  }
  value = *candidate;
}

// A null store and a missing key look the same to the caller. The type is checked before getString
// is called.
std::optional<std::string> fromStore(const prefs::PrefStore* store, std::string_view key) {
  if (store == nullptr || !store->has(key)) return std::nullopt;
  if (store->typeOf(key) != prefs::PrefType::string) {
    log::warningf("phone: ignoring {} in the preference store: it is not a string", key);
    return std::nullopt;
  }
  return store->getString(key);
}

// An empty function, resolve's default, falls back to the process environment. A variable set to
// nothing yields an empty string, not nullopt, so take() rejects it with a warning.
std::optional<std::string> fromEnvironment(const PhoneSettings::Environment& environment,
                                           const char* name) {
  const char* value = environment ? environment(name) : std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace

bool isUsableAppId(std::string_view id) {
  if (id.empty() || id.size() > 255) return false;
  for (char c : id) {
    // Plain char may be signed; without the cast, bytes from 0x80 up could be negative and be
    // refused as control characters.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) return false;
  }
  return true;
}

bool isUsableStoreHost(std::string_view host) {
  if (host.empty()) return false;
  // The host must make a web address of its own with nothing after it.
  if (host.find_first_of("/?#@") != std::string_view::npos) return false;
  // Borrows the full address check: "store:8443" passes, while "store:0" fails on its port.
  return checkWebAddress("https://" + std::string(host)).ok;
}

PhoneSettings PhoneSettings::resolve(const prefs::PrefStore* store,
                                     const Environment& environment) {
  PhoneSettings s;
  take(s.appId, fromStore(store, kAppIdKey), isUsableAppId, "app id", kAppIdKey);
  take(s.storeHost, fromStore(store, kStoreHostKey), isUsableStoreHost, "store host",
       kStoreHostKey);
  // Runs after the store's value: an empty id here leaves a usable one from the store in place.
  take(s.appId, fromEnvironment(environment, kAppIdVariable), isUsableAppId, "app id",
       kAppIdVariable);
  take(s.storeHost, fromEnvironment(environment, kStoreHostVariable), isUsableStoreHost,
       "store host", kStoreHostVariable);
  return s;
}

}  // namespace qv::phone
