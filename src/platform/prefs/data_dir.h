#pragma once
// Where the game keeps its saved data when the player does not pass --data-dir.

#include <filesystem>
#include <string_view>

namespace qv::prefs {

// $XDG_DATA_HOME/quorvale when XDG_DATA_HOME is set and non-empty, else
// $HOME/.local/share/quorvale. Throws PrefsError when neither variable is usable (the caller should
// ask for --data-dir).
std::filesystem::path defaultDataDir();

// The same rule on given values (an empty view means unset), so it can be checked without
// touching the process environment.
std::filesystem::path dataDirFrom(std::string_view xdgDataHome, std::string_view home);

}  // namespace qv::prefs
