/*
 * Checks how a culture is chosen, by exact name, by POSIX locale string or from the environment,
 * and which date pattern it carries. Name lookup is strict and can fail, while the locale and
 * environment routes end in en-US when nothing matches. The environment tests clear the locale
 * variables first, so the machine's own settings cannot change the result.
 */
#include "platform/clock/culture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>

namespace qv::clock {
namespace {

TEST(Culture, NamesLookUpIgnoringCaseAndSeparator) {
  struct Case {
    const char* name;
    const char* expected;  // nullptr: unknown
  };
  // Case and the choice of "-" or "_" do not matter, but the whole name must match: "de" and
  // "de-DE.UTF-8" are unknown here although cultureFromLocale accepts both forms.
  for (const Case& c : {Case{"de-DE", "de-DE"}, Case{"de_de", "de-DE"}, Case{"EN-gb", "en-GB"},
                        Case{"ja-JP", "ja-JP"}, Case{"fr-FR", "fr-FR"}, Case{"en-US", "en-US"},
                        Case{"Invariant", "invariant"}, Case{"xx-YY", nullptr}, Case{"de", nullptr},
                        Case{"de-DE.UTF-8", nullptr}, Case{"", nullptr}}) {
    const auto culture = cultureFromName(c.name);
    if (c.expected == nullptr) {
      EXPECT_FALSE(culture.has_value()) << c.name;
    } else {
      // The optional is dereferenced next, so a missing culture must end the test here.
      ASSERT_TRUE(culture.has_value()) << c.name;
      EXPECT_EQ(culture->name, c.expected);
    }
  }
}

TEST(Culture, GeneralPatternIsShortDateSpaceLongTime) {
  struct Case {
    const char* name;
    const char* pattern;
  };
  // A single M, d, h or H writes no leading zero. Only en-US uses the 12-hour form, and so only
  // its pattern ends in tt.
  for (const Case& c :
       {Case{"en-US", "M/d/yyyy h:mm:ss tt"}, Case{"en-GB", "dd/MM/yyyy HH:mm:ss"},
        Case{"de-DE", "dd.MM.yyyy HH:mm:ss"}, Case{"fr-FR", "dd/MM/yyyy HH:mm:ss"},
        Case{"ja-JP", "yyyy/MM/dd H:mm:ss"}, Case{"invariant", "MM/dd/yyyy HH:mm:ss"}}) {
    const auto culture = cultureFromName(c.name);
    ASSERT_TRUE(culture.has_value()) << c.name;
    EXPECT_EQ(culture->generalPattern(), c.pattern);
  }
  EXPECT_EQ(defaultCulture().name, "en-US");
  EXPECT_EQ(invariantCulture().name, "invariant");
}

TEST(Culture, PosixLocalesMapToTheNearestKnownCulture) {
  struct Case {
    const char* locale;
    const char* expected;
  };
  // The codeset after "." and the modifier after "@" are ignored. An unknown region falls back to
  // its language, so de_AT gives de-DE and en_AU gives en-US, not en-GB. The name "invariant" is
  // no locale and gives the default.
  for (const Case& c :
       {Case{"de_DE.UTF-8", "de-DE"}, Case{"fr_FR@euro", "fr-FR"}, Case{"ja_JP.eucJP", "ja-JP"},
        Case{"en_GB.UTF-8", "en-GB"}, Case{"en_US", "en-US"}, Case{"de_AT.UTF-8", "de-DE"},
        Case{"fr_BE", "fr-FR"}, Case{"de", "de-DE"}, Case{"en_AU.UTF-8", "en-US"},
        Case{"C", "en-US"}, Case{"C.UTF-8", "en-US"}, Case{"POSIX", "en-US"}, Case{"", "en-US"},
        Case{"invariant", "en-US"}, Case{"xx_YY.UTF-8", "en-US"}, Case{".@", "en-US"}}) {
    EXPECT_EQ(cultureFromLocale(c.locale).name, c.expected) << c.locale;
  }
  EXPECT_EQ(cultureFromLocale(nullptr).name, "en-US");
}

// Saves and restores the locale variables around each case.
class CultureEnvironment : public ::testing::Test {
 protected:
  // Listed from highest to lowest precedence. The index also selects the slot in saved_, so both
  // arrays must keep the same length and order.
  static constexpr std::array<const char*, 3> kVariables{"LC_ALL", "LC_TIME", "LANG"};

  void SetUp() override {
    for (std::size_t i = 0; i < kVariables.size(); ++i) {
      // The value is copied before unsetenv, after which the pointer may no longer be valid.
      if (const char* value = std::getenv(kVariables[i])) saved_[i] = value;
      unsetenv(kVariables[i]);
    }
  }
  void TearDown() override {
    for (std::size_t i = 0; i < kVariables.size(); ++i) {
      // A variable that was set but empty is restored as empty; one that was not set is removed
      // again.
      if (saved_[i]) {
        setenv(kVariables[i], saved_[i]->c_str(), 1);
      } else {
        unsetenv(kVariables[i]);
      }
    }
  }

 private:
  std::array<std::optional<std::string>, 3> saved_;
};

TEST_F(CultureEnvironment, FirstNonEmptyOfLcAllLcTimeLangWins) {
  // With all three variables cleared, the default applies.
  EXPECT_EQ(cultureFromEnvironment().name, "en-US");
  setenv("LANG", "fr_FR.UTF-8", 1);
  EXPECT_EQ(cultureFromEnvironment().name, "fr-FR");
  setenv("LC_TIME", "ja_JP.UTF-8", 1);
  EXPECT_EQ(cultureFromEnvironment().name, "ja-JP");
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  EXPECT_EQ(cultureFromEnvironment().name, "de-DE");
  // An empty value counts as not set, so the choice passes on to LC_TIME.
  setenv("LC_ALL", "", 1);
  EXPECT_EQ(cultureFromEnvironment().name, "ja-JP");
  // "C" is not empty, so it wins over LANG and gives en-US although LANG still says fr_FR.
  setenv("LC_TIME", "C", 1);
  EXPECT_EQ(cultureFromEnvironment().name, "en-US");
}

}  // namespace
}  // namespace qv::clock
