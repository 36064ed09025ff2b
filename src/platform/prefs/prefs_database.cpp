#include "platform/prefs/prefs_database.h"

#include <fmt/format.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <optional>

#include "platform/log/log.h"

namespace qv::prefs::detail {

namespace {

// Floats are kept as their 32 bit pattern in an INTEGER column: SQLite turns a NaN into NULL and
// may store a whole-valued REAL as an integer, which loses -0.f. The bit pattern loses nothing.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID";

constexpr const char* kSelectAll = "SELECT key, type, value FROM prefs";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDeleteOne = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";

void useWriteAheadLog(Connection& connection) {
  Statement mode = connection.prepare("PRAGMA journal_mode=WAL");
  const std::string result = mode.step() ? mode.columnText(0) : std::string();
  mode.reset();
  if (result != "wal") {
    log::warningf("prefs: the file system refused WAL mode (journal is '{}'); writes still commit",
                  result);
  }
  connection.exec("PRAGMA synchronous=NORMAL");
}

// Opening succeeds on any file; only reading pages shows the damage, so read all of them now.
void checkEveryPage(Connection& connection) {
  Statement check = connection.prepare("PRAGMA integrity_check(1)");
  const std::string verdict = check.step() ? check.columnText(0) : std::string("no answer");
  check.reset();
  if (verdict != "ok") throw SqlError(SQLITE_CORRUPT, "integrity check failed: " + verdict);
}

// A prefs table left by something else (other columns, no key constraint) cannot be used.
Statement prepareOurs(Connection& connection, const char* sql) {
  try {
    return connection.prepare(sql);
  } catch (const SqlError& error) {
    if ((error.code() & 0xff) != SQLITE_ERROR) throw;
    throw SqlError(SQLITE_CORRUPT,
                   fmt::format("the prefs table has another layout: {}", error.what()));
  }
}

std::optional<PrefValue> readValue(const Statement& row) {
  const int storage = row.columnType(2);
  const std::string type = row.columnText(1);
  const std::int64_t number = storage == SQLITE_INTEGER ? row.columnInt64(2) : 0;
  const auto parsed = parseTypeName(type);
  if (!parsed) return std::nullopt;
  switch (*parsed) {
    case PrefType::int32:
      if (storage != SQLITE_INTEGER || number < std::numeric_limits<std::int32_t>::min() ||
          number > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
      }
      return PrefValue{static_cast<std::int32_t>(number)};
    case PrefType::float32:
      if (storage != SQLITE_INTEGER || number < 0 ||
          number > std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
      }
      return PrefValue{std::bit_cast<float>(static_cast<std::uint32_t>(number))};
    case PrefType::string:
      if (storage != SQLITE_TEXT) return std::nullopt;
      return PrefValue{row.columnText(2)};
  }
  return std::nullopt;
}

}  // namespace

PrefsDatabase::PrefsDatabase(Connection connection)
    : connection_(std::move(connection)),
      selectAll_(prepareOurs(connection_, kSelectAll)),
      upsert_(prepareOurs(connection_, kUpsert)),
      deleteOne_(prepareOurs(connection_, kDeleteOne)),
      deleteAll_(prepareOurs(connection_, kDeleteAll)) {}

PrefsDatabase PrefsDatabase::open(const std::filesystem::path& file) {
  Connection connection = Connection::open(file);
  // Another copy of the game (or the command line) may be writing: wait for it briefly.
  sqlite3_busy_timeout(connection.get(), 2000);
  // Every check comes before the first write (switching to WAL rewrites the header), so a file
  // found unusable is moved aside exactly as the player had it.
  checkEveryPage(connection);
  connection.exec(kSchema);  // no write when the table exists
  PrefsDatabase database(std::move(connection));
  useWriteAheadLog(database.connection_);
  return database;
}

LoadedRows PrefsDatabase::loadAll() {
  LoadedRows rows;
  try {
    while (selectAll_.step()) {
      // Storage class first: reading a column as text converts it in place.
      const bool textKey = selectAll_.columnType(0) == SQLITE_TEXT;
      std::string key = selectAll_.columnText(0);
      if (!textKey) {
        rows.unreadableKeys.push_back(std::move(key));
      } else if (auto value = readValue(selectAll_)) {
        rows.values.emplace_back(std::move(key), std::move(*value));
      } else {
        rows.unreadableKeys.push_back(std::move(key));
      }
    }
  } catch (...) {
    selectAll_.reset();
    throw;
  }
  selectAll_.reset();
  return rows;
}

void PrefsDatabase::requireFileInPlace() {
  int moved = 0;
  const int code = sqlite3_file_control(connection_.get(), "main", SQLITE_FCNTL_HAS_MOVED, &moved);
  if (code == SQLITE_OK && moved != 0) {
    throw SqlError(SQLITE_READONLY_DBMOVED,
                   "the file was deleted or replaced while the game was running");
  }
}

void PrefsDatabase::put(std::string_view key, const PrefValue& value) {
  requireFileInPlace();
  upsert_.bindText(1, key);
  upsert_.bindText(2, typeName(typeOf(value)));
  switch (typeOf(value)) {
    case PrefType::int32:
      upsert_.bindInt64(3, std::get<std::int32_t>(value));
      break;
    case PrefType::float32:
      upsert_.bindInt64(3, std::bit_cast<std::uint32_t>(std::get<float>(value)));
      break;
    case PrefType::string:
      upsert_.bindText(3, std::get<std::string>(value));
      break;
  }
  upsert_.run();
}

void PrefsDatabase::remove(std::string_view key) {
  requireFileInPlace();
  deleteOne_.bindText(1, key);
  deleteOne_.run();
}

void PrefsDatabase::removeAll() {
  requireFileInPlace();
  deleteAll_.run();
}

}  // namespace qv::prefs::detail
