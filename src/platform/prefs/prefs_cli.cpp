/*
 * Runs one prefs command against the store and turns the outcome into an exit code.
 * runPrefsCommand checks the word count, opens the store and hands over to the function for that
 * verb. Results go to `out` and complaints to `err`, so a script can read the output alone.
 */
#include "platform/prefs/prefs_cli.h"

#include <fmt/format.h>

#include <optional>
#include <string_view>

#include "platform/prefs/pref_store.h"
#include "platform/prefs/value_text.h"

namespace qv::prefs {

namespace {

constexpr int kDone = 0;
constexpr int kAbsent = 1;
constexpr int kUsage = 2;
constexpr int kStoreFailed = 3;

constexpr std::string_view kUsageText =
    "usage: prefs list\n"
    "       prefs get KEY\n"
    "       prefs set KEY int|float|string VALUE\n"
    "       prefs reset\n";

// Keeps each entry on one line with exactly two real tabs. The backslash is escaped too, so that a
// tab (\t) stays distinct from a backslash followed by a t (\\t).
void escapeInto(std::string& line, std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '\t':
        line += "\\t";
        break;
      case '\n':
        line += "\\n";
        break;
      case '\r':
        line += "\\r";
        break;
      case '\\':
        line += "\\\\";
        break;
      default:
        line += c;
    }
  }
}

int usage(std::ostream& err) {
  err << kUsageText;
  return kUsage;
}

int list(const PrefStore& store, std::ostream& out) {
  for (const PrefEntry& entry : store.entries()) {
    out << listLine(entry.key, typeName(entry.type), entry.text) << '\n';
  }
  return kDone;
}

// Prints the value unescaped, unlike list, so a string holding a newline spans several lines. An
// absent key prints nothing and shows only in the exit code.
int get(const PrefStore& store, const std::string& key, std::ostream& out) {
  const std::optional<PrefValue> value = store.value(key);
  if (!value) return kAbsent;
  out << valueText(*value) << '\n';
  return kDone;
}

// Type and value are both checked before the store is touched, so a refused command leaves the old
// value in place. Indexing up to args[3] relies on wellFormed having demanded four words.
int set(PrefStore& store, const std::vector<std::string>& args, std::ostream& err) {
  const std::string& key = args[1];
  const std::optional<PrefType> type = parseTypeName(args[2]);
  if (!type) {
    err << fmt::format("prefs set: unknown type '{}' (use int, float or string)\n", args[2]);
    return kUsage;
  }
  Parsed<PrefValue> parsed = parseValue(*type, args[3]);
  // parseValue returns either the value or a string with the reason it was refused.
  if (const auto* reason = std::get_if<std::string>(&parsed)) {
    err << fmt::format("prefs set: {} for {} '{}'\n", *reason, args[2], key);
    return kUsage;
  }
  // False means the file did not take the change, even though the store's memory did; this process
  // is about to end, so that counts as failure.
  if (!store.set(key, std::move(std::get<PrefValue>(parsed)))) {
    err << fmt::format("prefs set: could not save '{}' to {}: {}\n", key, store.path().string(),
                       store.saveProblem());
    return kStoreFailed;
  }
  return kDone;
}

int reset(PrefStore& store, std::ostream& err) {
  if (store.resetAll()) return kDone;
  err << fmt::format("prefs reset: could not clear {}: {}\n", store.path().string(),
                     store.saveProblem());
  return kStoreFailed;
}

// Guards every args[n] used later. Counts include the verb: {"get", "MyGold"} has size 2 and
// passes, {"get"} alone does not.
bool wellFormed(const std::vector<std::string>& args) {
  if (args.empty()) return false;
  const std::string& verb = args[0];
  return (verb == "list" && args.size() == 1) || (verb == "reset" && args.size() == 1) ||
         (verb == "get" && args.size() == 2) || (verb == "set" && args.size() == 4);
}

}  // namespace

std::string listLine(std::string_view key, std::string_view type, std::string_view value) {
  std::string line;
  // Room for the two tabs; escapes can make the line longer, and the string then grows by itself.
  line.reserve(key.size() + type.size() + value.size() + 2);
  escapeInto(line, key);
  line += '\t';
  line += type;
  line += '\t';
  // The type between the tabs is added unescaped, as list passes only the fixed words from
  // typeName.
  escapeInto(line, value);
  return line;
}

int runPrefsCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir,
                    std::ostream& out, std::ostream& err) {
  // Must come before the store opens: opening can create the data folder and the file, which a
  // mistyped command should not do.
  if (!wellFormed(args)) return usage(err);
  try {
    PrefStore store = PrefStore::open(dataDir);
    const std::string& verb = args[0];
    if (verb == "list") return list(store, out);
    if (verb == "get") return get(store, args[1], out);
    if (verb == "set") return set(store, args, err);
    // Only reset is left here, since wellFormed rejects any other verb.
    return reset(store, err);
  } catch (const PrefsError& error) {
    err << "prefs: " << error.what() << '\n';
    return kStoreFailed;
  }
}

}  // namespace qv::prefs
