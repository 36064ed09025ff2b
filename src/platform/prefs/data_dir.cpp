/*
 * Picks the default save folder from XDG_DATA_HOME, then HOME; the environment is read only in
 * defaultDataDir, and the choice is made in dataDirFrom.
 */
#include "platform/prefs/data_dir.h"

#include <cstdlib>

#include "platform/prefs/prefs_error.h"

namespace qv::prefs {

namespace {

constexpr std::string_view kGameFolder = "quorvale";

// getenv returns null for an unset variable, and a string_view must not be built from null. Unset
// and empty thus look the same to dataDirFrom, which skips both.
std::string_view environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string_view(value) : std::string_view();
}

}  // namespace

std::filesystem::path dataDirFrom(std::string_view xdgDataHome, std::string_view home) {
  if (!xdgDataHome.empty()) return std::filesystem::path(xdgDataHome) / kGameFolder;
  if (!home.empty()) return std::filesystem::path(home) / ".local" / "share" / kGameFolder;
  throw PrefsError("neither XDG_DATA_HOME nor HOME is set; pass --data-dir to say where to save");
}

std::filesystem::path defaultDataDir() {
  return dataDirFrom(environment("XDG_DATA_HOME"), environment("HOME"));
}

}  // namespace qv::prefs
