// Every #include in src/ against the table of layers each folder may lean on: game layers
// reach the platform only through its headers, never a third-party library of its own, and
// no layer includes one above it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What each folder of src/ (a game layer or a platform subsystem) may include from src/.
const std::map<std::string, std::set<std::string>>& allowedEdges() {
  static const std::map<std::string, std::set<std::string>> table = {
      {"app", {"app", "core", "ui", "gameplay", "selection", "menus", "platform/*"}},
      {"core", {"core", "platform/*"}},
      {"ui", {"ui", "core", "platform/*"}},
      {"gameplay", {"gameplay", "ui", "core", "platform/*"}},
      {"selection", {"selection", "ui", "core", "platform/*"}},
      {"menus", {"menus", "ui", "core", "platform/*"}},
      {"platform/compat", {}},
      {"platform/log", {}},
      {"platform/time", {}},
      {"platform/automation", {"platform/compat"}},
      {"platform/clock", {"platform/log"}},
      {"platform/input", {"platform/log"}},
      {"platform/prefs", {"platform/compat", "platform/log"}},
      {"platform/raster", {"platform/compat", "platform/log"}},
      {"platform/scene", {"platform/compat", "platform/log", "platform/time"}},
      {"platform/audio", {"platform/log", "platform/scene"}},
      {"platform/physics", {"platform/log", "platform/scene"}},
      {"platform/render", {"platform/compat", "platform/log", "platform/scene"}},
      {"platform/ui", {"platform/log", "platform/scene"}},
      {"platform/phone", {"platform/log", "platform/prefs"}},
      {"platform/nav", {"platform/log", "platform/physics", "platform/scene"}},
      {"platform/ads", {"platform/log", "platform/prefs", "platform/scene", "platform/ui"}},
      {"platform/ui_render",
       {"platform/compat", "platform/log", "platform/raster", "platform/render", "platform/ui"}},
      {"platform/vehicle",
       {"platform/audio", "platform/input", "platform/log", "platform/physics", "platform/scene",
        "platform/ui"}},
      {"platform/replay",
       {"platform/compat", "platform/log", "platform/prefs", "platform/vehicle"}},
  };
  return table;
}

// Libraries only the platform (and the app, which picks the backends) may include.
const std::vector<std::string> kPlatformOnlyLibraries = {
    "SDL",         "epoxy/",           "GL/",      "EGL/",
    "bullet/",     "Bullet",           "btBullet", "BulletDynamics/",
    "LinearMath/", "BulletCollision/", "Recast",   "Detour",
    "sqlite3",     "fontconfig/",      "stb",      "emscripten"};

// Turns a path relative to src/ into a table key: the first folder, or the first two under
// platform. So core/constants.h gives core and platform/log/log.h gives platform/log. A file lying
// directly in src/ gives its own name, which is no key, and scanSources reports it.
std::string layerOf(const fs::path& relative) {
  auto it = relative.begin();
  std::string first = it->string();
  if (first != "platform") return first;
  ++it;
  return it == relative.end() ? first : "platform/" + it->string();
}

// Builds the same kind of key from the text of an include, but needs a slash after the layer name.
// "platform/log/log.h" gives platform/log, while "log.h" and "platform/log.h" give an empty
// string, which means no layer.
std::string includedLayer(const std::string& include) {
  const auto slash = include.find('/');
  if (slash == std::string::npos) return {};
  std::string first = include.substr(0, slash);
  if (first != "platform") return first;
  const auto second = include.find('/', slash + 1);
  return second == std::string::npos ? std::string{} : include.substr(0, second);
}

// `from` must be a key of the table, because at() throws otherwise; scanSources checks that before
// it calls. A folder may include itself even when its row does not say so, as with
// platform/compat.
bool edgeAllowed(const std::string& from, const std::string& to) {
  if (from == to) return true;
  const auto& allowed = allowedEdges().at(from);
  if (allowed.count(to) != 0) return true;
  // rfind at position 0 matches only at the start of the string. The wildcard therefore lets
  // gameplay reach platform/vehicle but never opens a game layer: core to ui stays refused.
  return to.rfind("platform/", 0) == 0 && allowed.count("platform/*") != 0;
}

// The match is a case-sensitive prefix test, which is why both "bullet/" and "Bullet" are listed,
// and why "stb" is enough to cover stb_image.h.
bool isPlatformOnlyLibrary(const std::string& include) {
  for (const auto& prefix : kPlatformOnlyLibraries) {
    if (include.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

struct Violation {
  std::string file;
  std::string include;
};

std::vector<Violation> scanSources(const fs::path& src) {
  // Group 1 is the opening delimiter and group 2 the path. The line may start with blanks only, so
  // an include behind // does not match.
  static const std::regex includeLine(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<Violation> found;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const auto ext = entry.path().extension();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    const auto relative = fs::relative(entry.path(), src);
    const std::string from = layerOf(relative);
    // A new folder fails the test until it gets a row. Skipping its files here also keeps at() in
    // edgeAllowed from throwing.
    if (allowedEdges().count(from) == 0) {
      found.push_back({relative.string(), "(folder missing from the layer table)"});
      continue;
    }
    std::ifstream in(entry.path());
    std::string line;
    std::smatch match;
    while (std::getline(in, line)) {
      if (!std::regex_search(line, match, includeLine)) continue;
      const std::string include = match[2];
      const bool quoted = match[1] == "\"";
      // Leaves core, ui, gameplay, selection and menus, the layers that must not name a platform
      // library.
      const bool gameOrApp = from.rfind("platform", 0) != 0 && from != "app";
      // Angle-bracket includes are held against the library list only, quoted ones against the
      // layer table only.
      if (!quoted) {
        if (gameOrApp && isPlatformOnlyLibrary(include))
          found.push_back({relative.string(), include});
        continue;
      }
      const std::string to = includedLayer(include);
      if (to.empty() || allowedEdges().count(to) == 0) continue;  // a header beside the file
      if (!edgeAllowed(from, to)) found.push_back({relative.string(), include});
    }
  }
  return found;
}

TEST(LayerIncludes, EveryIncludeFollowsTheLayerTable) {
  const auto violations = scanSources(fs::path(QV_SOURCE_DIR) / "src");
  // Adds one failure for each violation, so a single run lists them all instead of stopping at the
  // first.
  for (const auto& v : violations) ADD_FAILURE() << v.file << " includes " << v.include;
  EXPECT_TRUE(violations.empty());
}

// Gives the two predicates questions with known answers, since the scan above would pass just as
// well if they accepted everything.
TEST(LayerIncludes, TheCheckSeesAForbiddenEdge) {
  // A platform subsystem reaching up into the game, and game code reaching a library directly.
  EXPECT_FALSE(edgeAllowed("platform/physics", "gameplay"));
  EXPECT_FALSE(edgeAllowed("core", "ui"));
  // Platform folders are bound by the table too: the row of platform/log is empty, so even
  // platform/scene is refused.
  EXPECT_FALSE(edgeAllowed("platform/log", "platform/scene"));
  EXPECT_TRUE(edgeAllowed("gameplay", "platform/vehicle"));
  EXPECT_TRUE(isPlatformOnlyLibrary("btBulletDynamicsCommon.h"));
  EXPECT_FALSE(isPlatformOnlyLibrary("glm/vec3.hpp"));
}

}  // namespace
