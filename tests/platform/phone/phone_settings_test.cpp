/*
 * Checks where the phone's app id and store host come from and what link is built from them.
 * Settings are resolved from built-in defaults, then a preference store in a temporary folder,
 * then environment variables, with the later source winning. A value that fails its check is
 * logged and skipped, which leaves the one from the source before it. The environment is passed in
 * as a function, so no test touches the variables of the real process.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

#include "platform/log/log.h"
#include "platform/phone/recording_phone.h"
#include "platform/prefs/pref_store.h"

namespace qv::phone {
namespace {

class PhoneSettingsTest : public ::testing::Test {
 protected:
  PhoneSettingsTest() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qv_phone_XXXXXX").string();
    // Throwing from the constructor also means that the destructor does not run, so nothing is
    // removed through an empty path.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    dir = pattern;
  }
  ~PhoneSettingsTest() override { std::filesystem::remove_all(dir); }

  std::filesystem::path dir;
};

using Variables = std::map<std::string, std::string>;

PhoneSettings::Environment environmentOf(const Variables& variables) {
  // The map is captured by copy, so the returned text stays valid for as long as the function
  // object does. A missing name gives null, as getenv does, while a variable set to an empty
  // string gives an empty string.
  return [variables](const char* name) -> const char* {
    const auto it = variables.find(name);
    return it == variables.end() ? nullptr : it->second.c_str();
  };
}

TEST_F(PhoneSettingsTest, DefaultsThenStoreThenEnvironment) {
  struct Row {
    const char* what;
    Variables stored;  // string keys of the preference store
    Variables environment;
    const char* appId;
    const char* host;
    // Whether at least one value was refused. In the row with the bad environment, the host "a b"
    // gives way to the stored host, and the empty id to the default, since no id is stored.
    bool warned;
  };
  const Row rows[] = {
      {"defaults", {}, {}, "com.quorvale.parking", "play.google.com", false},
      {"store",
       {{"phone.appId", "org.example.game"}, {"phone.storeHost", "store.example:8443"}},
       {},
       "org.example.game",
       "store.example:8443",
       false},
      {"environment wins",
       {{"phone.appId", "org.example.game"}},
       {{"QV_PHONE_APP_ID", "net.test.app"}, {"QV_PHONE_STORE_HOST", "localhost"}},
       "net.test.app",
       "localhost",
       false},
      {"bad host in store",
       {{"phone.storeHost", "evil.example/phish?"}},
       {},
       "com.quorvale.parking",
       "play.google.com",
       true},
      {"bad environment falls back to store",
       {{"phone.storeHost", "store.example"}},
       {{"QV_PHONE_STORE_HOST", "a b"}, {"QV_PHONE_APP_ID", ""}},
       "com.quorvale.parking",
       "store.example",
       true},
      {"control character in id",
       {{"phone.appId", "com.x\ny"}},
       {},
       "com.quorvale.parking",
       "play.google.com",
       true},
  };
  for (const Row& row : rows) {
    // Removing the folder keeps the values stored for one row from leaking into the next.
    std::filesystem::remove_all(dir);
    prefs::PrefStore store = prefs::PrefStore::open(dir);
    for (const auto& [key, value] : row.stored) store.setString(key, value);
    // Captured only from here on, so that messages from opening and filling the store are not
    // counted.
    log::CaptureSink log;
    const PhoneSettings s = PhoneSettings::resolve(&store, environmentOf(row.environment));
    EXPECT_EQ(s.appId, row.appId) << row.what;
    EXPECT_EQ(s.storeHost, row.host) << row.what;
    // Compared for equality, so rows with good values must also stay silent.
    EXPECT_EQ(log.contains("phone: ignoring"), row.warned) << row.what;
  }
}

TEST_F(PhoneSettingsTest, AStoredValueOfAnotherTypeIsIgnored) {
  prefs::PrefStore store = prefs::PrefStore::open(dir);
  // The key is right but holds a number, so the id falls back to the default instead of becoming
  // "12".
  store.setInt("phone.appId", 12);
  log::CaptureSink log;
  EXPECT_EQ(PhoneSettings::resolve(&store, environmentOf({})).appId, "com.quorvale.parking");
  EXPECT_TRUE(log.contains("not a string"));
}

TEST(PhoneStoreLink, TheAppsOwnDetailsPageWithTheIdEncoded) {
  struct Row {
    const char* appId;
    const char* host;
    const char* link;
  };
  const Row rows[] = {
      {"com.quorvale.parking", "play.google.com",
       "https://play.google.com/store/apps/details?id=com.quorvale.parking"},
      {"a b&c=d#e", "store.example:8443",
       "https://store.example:8443/store/apps/details?id=a%20b%26c%3Dd%23e"},
  };
  for (const Row& row : rows) {
    RecordingPhone phone(PhoneSettings{row.appId, row.host});
    EXPECT_EQ(phone.storeLink(), row.link);
    EXPECT_EQ(phone.appIdentifier(), row.appId);
    // An id with spaces or `#` would be refused or cut short as an address; encoding it keeps the
    // link within what openUrl accepts.
    EXPECT_TRUE(phone.openUrl(phone.storeLink())) << "the store link is always openable";
  }
}

}  // namespace
}  // namespace qv::phone
