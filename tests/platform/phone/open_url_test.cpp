/*
 * Checks which addresses a phone passes on to the system and how text is escaped for a log line or
 * a query. Each address goes through openUrl on a recording phone, which keeps what it would have
 * opened, while a log capture shows the reason for a refusal. Both results are checked together,
 * so an address is either opened unchanged or refused with an explanation. The percent encoding is
 * tested on its own as a plain function.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/log/log.h"
#include "platform/phone/recording_phone.h"
#include "platform/phone/web_address.h"

namespace qv::phone {
namespace {

TEST(PhoneOpenUrl, OnlyPlainWebAddressesReachTheSystem) {
  struct Row {
    std::string address;
    bool opened;
    const char* reason;  // part of the log line when refused
  };
  // Some rows belong together: `$`, `(` and `;` are fine on their own in a path, but `$(` is
  // refused as shell text, and `;` is refused in a host. Port 99999 is above the highest port,
  // 65535, and a colon with no port after it is refused as well.
  const Row rows[] = {
      {"https://play.google.com/store/apps/details?id=com.quorvale.parking", true, ""},
      {"http://example.com", true, ""},
      {"HTTPS://Example.COM/a/b?q=1&r=two#top", true, ""},
      {"https://localhost:8080/", true, ""},
      {"https://[::1]:443/x", true, ""},
      {"https://a.example/%41%7e", true, ""},
      {"https://a.example/p(1);x=$y", true, ""},
      {"", false, "it is empty"},
      {"file:///etc/passwd", false, "not file:"},
      {"javascript:alert(1)", false, "not javascript:"},
      {"data:text/html,hi", false, "not data:"},
      {"ftp://example.com/x", false, "not ftp:"},
      {"example.com", false, "no scheme"},
      {"https:example.com", false, "// after the scheme"},
      {"https://", false, "no host"},
      {"https:///etc/passwd", false, "no host"},
      {" https://example.com", false, "a space"},
      {"https://example.com/ && rm -rf ~", false, "a space"},
      {"https://example.com/\nrm", false, "control"},
      {"https://example.com/`id`", false, "'`'"},
      {"https://example.com/|sh", false, "'|'"},
      {"https://example.com/$(reboot)", false, "shell text"},
      {"https://example.com/${HOME}", false, "'{'"},
      {"https://x;rm -rf /", false, "a space"},
      {"https://x;reboot", false, "not a host name"},
      {"https://user:pw@example.com/", false, "user name"},
      {"https://example.com:99999/", false, "port"},
      {"https://example.com:/", false, "port"},
      {"https://-bad-.example/", false, "not a host name"},
      {"https://exa_mple.com/", false, "not a host name"},
      {"https://example.com/%zz", false, "percent escape"},
      {"https://example.com/caf\xc3\xa9", false, "non-ASCII"},
      {"https://example.com/" + std::string(3000, 'a'), false, "longer than 2048"},
  };
  for (const Row& row : rows) {
    // A new phone and a new capture for each row, so that the opened list and the log hold only
    // what this address caused.
    RecordingPhone phone;
    log::CaptureSink log;
    EXPECT_EQ(phone.openUrl(row.address), row.opened) << row.address;
    if (row.opened) {
      // An ASSERT, because the next line reads the first element and must not run on an empty
      // list.
      ASSERT_EQ(phone.opened().size(), 1u) << row.address;
      EXPECT_EQ(phone.opened()[0], row.address);
      EXPECT_FALSE(log.contains("not opening"));
    } else {
      EXPECT_TRUE(phone.opened().empty()) << row.address;
      EXPECT_TRUE(log.contains("phone: not opening")) << row.address;
      EXPECT_TRUE(log.contains(row.reason)) << row.address << " should say " << row.reason;
    }
  }
}

TEST(PhoneOpenUrl, ARefusedAddressIsLoggedSafely) {
  RecordingPhone phone;
  log::CaptureSink log;
  EXPECT_FALSE(phone.openUrl("file:///x\x1b[2J\\"));
  ASSERT_EQ(log.size(), 1u);
  const std::string line = log.lines()[0];
  // The escape byte and the backslash both appear as hex text, `\x1b` and `\x5c`. Raw control
  // bytes thus never reach a terminal showing the log, and an escaped byte cannot be confused with
  // typed text.
  EXPECT_NE(line.find("file:///x\\x1b[2J\\x5c"), std::string::npos) << line;
}

TEST(PhoneOpenUrl, ASystemThatCannotOpenReportsFalse) {
  RecordingPhone phone;
  phone.setSystemOpens(false);
  EXPECT_FALSE(phone.openUrl("https://example.com"));
}

// Encoding works on bytes, not characters: the accented letter is two bytes in UTF-8 and becomes
// %C3%A9. A percent sign is encoded too, so 100% gives 100%25.
TEST(PhonePercentEncode, OnlyUnreservedBytesStayAsTheyAre) {
  struct Row {
    const char* text;
    const char* encoded;
  };
  const Row rows[] = {
      {"com.quorvale.parking", "com.quorvale.parking"},
      {"A-Z_a~z.09", "A-Z_a~z.09"},
      {"a b&c=d/e?f#g", "a%20b%26c%3Dd%2Fe%3Ff%23g"},
      {"caf\xc3\xa9", "caf%C3%A9"},
      {"100%", "100%25"},
      {"", ""},
  };
  for (const Row& row : rows) EXPECT_EQ(percentEncode(row.text), row.encoded) << row.text;
}

}  // namespace
}  // namespace qv::phone
