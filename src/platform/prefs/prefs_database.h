#pragma once
// The file behind the store: one SQLite table with a row per key. Every call is its own
// transaction (autocommit), so a call that returned has committed.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/prefs/pref_value.h"
#include "platform/prefs/sqlite_handle.h"

namespace qv::prefs::detail {

struct LoadedRows {
  std::vector<std::pair<std::string, PrefValue>> values;
  // Keys of rows this game cannot read (unknown type, value of the wrong kind); left in the file.
  std::vector<std::string> unreadableKeys;
};

// Every row of an existing file opened for reading only, when it cannot be opened for writing.
// Throws SqlError.
LoadedRows readRowsReadOnly(const std::filesystem::path& file);

// As many rows of a damaged file as can still be read, never throwing: the table is read from
// both ends, so one bad page costs only the rows on it. A file that is not a database gives none.
LoadedRows salvageRows(const std::filesystem::path& file);

class PrefsDatabase {
 public:
  // Opens or creates `file`, switches it to WAL, checks every page and prepares the statements.
  // Throws SqlError; damagedFile() tells a bad file apart from an unusable disk or folder.
  static PrefsDatabase open(const std::filesystem::path& file);

  // Reads every row. Throws SqlError (a damaged page can surface only here).
  LoadedRows loadAll();

  // Each one commits before returning. Throw SqlError (disk full, file gone, ...).
  void put(std::string_view key, const PrefValue& value);
  void remove(std::string_view key);
  void removeAll();

 private:
  explicit PrefsDatabase(Connection connection);
  // SQLite keeps writing into a deleted file without complaint; refuse instead of losing data.
  void requireFileInPlace();
  // Runs `change` in one transaction that also rewrites the header page (see wal_owner.h).
  template <typename Change>
  void commitStamped(Change&& change);
  void putUnstamped(std::string_view key, const PrefValue& value);

  Connection connection_;
  Statement selectAll_;
  Statement upsert_;
  Statement deleteOne_;
  Statement deleteAll_;
  std::int32_t commits_ = 0;  // user_version: counts commits, so each one rewrites the header
};

}  // namespace qv::prefs::detail
