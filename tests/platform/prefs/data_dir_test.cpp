/*
 * Checks which data folder is chosen, first from pairs of plain strings and then once through the
 * real XDG_DATA_HOME variable.
 */
#include "platform/prefs/data_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/prefs/prefs_error.h"

namespace qv::prefs {
namespace {

TEST(DataDir, XdgDataHomeWinsThenHome) {
  struct Case {
    const char* xdg;
    const char* home;
    std::optional<std::filesystem::path> expected;
  };
  const Case cases[] = {
      {"/x/data", "/home/p", std::filesystem::path("/x/data/quorvale")},
      {"", "/home/p", std::filesystem::path("/home/p/.local/share/quorvale")},
      {"/x/data", "", std::filesystem::path("/x/data/quorvale")},
      {"", "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.xdg) + " | " + c.home);
    // An empty string counts as unset. With both empty no folder can be named, so nullopt here
    // stands for a PrefsError.
    if (c.expected) {
      EXPECT_EQ(dataDirFrom(c.xdg, c.home), *c.expected);
    } else {
      EXPECT_THROW((void)dataDirFrom(c.xdg, c.home), PrefsError);
    }
  }
}

// The one test that touches the process environment; it puts back what it found.
TEST(DataDir, DefaultReadsTheEnvironment) {
  const char* savedXdg = std::getenv("XDG_DATA_HOME");
  // Copied before setenv runs, because changing the variable may invalidate the pointer that
  // getenv returned.
  const std::optional<std::string> saved =
      savedXdg != nullptr ? std::optional<std::string>(savedXdg) : std::nullopt;
  setenv("XDG_DATA_HOME", "/tmp/qv-xdg", 1);
  EXPECT_EQ(defaultDataDir(), std::filesystem::path("/tmp/qv-xdg/quorvale"));
  if (saved) {
    setenv("XDG_DATA_HOME", saved->c_str(), 1);
  } else {
    // Unset and empty are different states, so a variable that was absent is removed again, not
    // set to "".
    unsetenv("XDG_DATA_HOME");
  }
}

}  // namespace
}  // namespace qv::prefs
