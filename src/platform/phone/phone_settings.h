#pragma once
// The two settings of the phone package: the game's own app identifier (the store page's "id")
// and the store's host name.
//
// Each comes from, in rising priority:
//   1. the built-in default: "com.quorvale.parking" and "play.google.com";
//   2. the preference store: keys "phone.appId" and "phone.storeHost" (strings);
//   3. the environment: QV_PHONE_APP_ID and QV_PHONE_STORE_HOST.
// A value that is not usable (an empty id, an id of more than 255 bytes or with control
// characters; a host that is not a host name with an optional ":port") is skipped with a
// warning in the log, and the next lower source is used.

#include <functional>
#include <string>
#include <string_view>

namespace qv::prefs {
class PrefStore;
}

namespace qv::phone {

struct PhoneSettings {
  static constexpr std::string_view kDefaultAppId = "com.quorvale.parking";
  static constexpr std::string_view kDefaultStoreHost = "play.google.com";
  static constexpr std::string_view kAppIdKey = "phone.appId";
  static constexpr std::string_view kStoreHostKey = "phone.storeHost";
  static constexpr const char* kAppIdVariable = "QV_PHONE_APP_ID";
  static constexpr const char* kStoreHostVariable = "QV_PHONE_STORE_HOST";

  std::string appId{kDefaultAppId};
  std::string storeHost{kDefaultStoreHost};

  // Reads an environment variable; null when it is not set. The default reads the process
  // environment.
  using Environment = std::function<const char*(const char*)>;

  // The settings from the sources above. `store` may be null (no preference store).
  static PhoneSettings resolve(const prefs::PrefStore* store, const Environment& environment = {});
};

[[nodiscard]] bool isUsableAppId(std::string_view id);
// A host name (letters, digits, dots, hyphens) with an optional ":port".
[[nodiscard]] bool isUsableStoreHost(std::string_view host);

}  // namespace qv::phone
