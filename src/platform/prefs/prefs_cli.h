#pragma once
// The `prefs` commands of the executable, for inspecting and editing saved data by hand:
//   list                      every key as KEY<TAB>int|float|string<TAB>VALUE, sorted by key
//                             (tab, newline, carriage return and backslash escaped as \t \n \r \\)
//   get KEY                   the bare value and a newline; exit 1 and no output when absent
//   set KEY TYPE VALUE        TYPE is int, float or string; exit 2 when VALUE does not fit TYPE
//   reset                     removes every key
// Exit codes: 0 done, 1 key absent, 2 bad command line (usage on `err`), 3 the store failed.

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace qv::prefs {

// `args` holds the words after the command name, e.g. {"get", "MyGold"}.
int runPrefsCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir,
                    std::ostream& out, std::ostream& err);

// One listing line without its newline, escaped as described above.
std::string listLine(std::string_view key, std::string_view type, std::string_view value);

}  // namespace qv::prefs
