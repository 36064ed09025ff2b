#include "platform/prefs/prefs_database.h"

#include <fmt/format.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <optional>
#include <set>

#include "platform/compat/bit_cast.h"
#include "platform/log/log.h"

namespace qv::prefs::detail {

namespace {

// Floats are kept as their 32 bit pattern in an INTEGER column: SQLite turns a NaN into NULL and
// may store a whole-valued REAL as an integer, which loses -0.f. The bit pattern loses nothing.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID";

constexpr const char* kSelectAll = "SELECT key, type, value FROM prefs";
constexpr const char* kSelectAllBackwards = "SELECT key, type, value FROM prefs ORDER BY key DESC";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDeleteOne = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";

void useWriteAheadLog(Connection& connection) {
#ifdef __EMSCRIPTEN__
  // The page's files live in memory and reach the browser's storage whole after each commit
  // (web_storage_flush.cpp): a journal file guards nothing there, and one that comes and goes
  // while a copy runs fails the copy.
  connection.exec("PRAGMA journal_mode=MEMORY");
#else
  Statement mode = connection.prepare("PRAGMA journal_mode=WAL");
  const std::string result = mode.step() ? mode.columnText(0) : std::string();
  mode.reset();
  if (result != "wal") {
    log::warningf("prefs: the file system refused WAL mode (journal is '{}'); writes still commit",
                  result);
  }
  connection.exec("PRAGMA synchronous=NORMAL");
#endif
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
      return PrefValue{qv::bitCast<float>(static_cast<std::uint32_t>(number))};
    case PrefType::string:
      if (storage != SQLITE_TEXT) return std::nullopt;
      return PrefValue{row.columnText(2)};
  }
  return std::nullopt;
}

// Reads rows until the statement ends (or throws); `seen` skips keys an earlier pass already took.
void readRows(Statement& select, LoadedRows& rows, std::set<std::string>* seen = nullptr) {
  try {
    while (select.step()) {
      // Storage class first: reading a column as text converts it in place.
      const bool textKey = select.columnType(0) == SQLITE_TEXT;
      std::string key = select.columnText(0);
      if (seen != nullptr && !seen->insert(key).second) continue;
      auto value = textKey ? readValue(select) : std::nullopt;
      if (value) {
        rows.values.emplace_back(std::move(key), std::move(*value));
      } else {
        rows.unreadableKeys.push_back(std::move(key));
      }
    }
  } catch (...) {
    select.reset();
    throw;
  }
  select.reset();
}

}  // namespace

namespace {

LoadedRows readRowsOf(Connection connection) {
  sqlite3_busy_timeout(connection.get(), 2000);
  Statement select = prepareOurs(connection, kSelectAll);
  LoadedRows rows;
  readRows(select, rows);
  return rows;
}

}  // namespace

LoadedRows readRowsReadOnly(const std::filesystem::path& file) {
  try {
    return readRowsOf(Connection::openReadOnly(file));
  } catch (const SqlError& error) {
    if (error.damagedFile() || !std::filesystem::exists(file)) throw;
    return readRowsOf(Connection::openImmutable(file));
  }
}

LoadedRows salvageRows(const std::filesystem::path& file) {
  LoadedRows rows;
  std::set<std::string> seen;
  try {
    Connection connection = Connection::openReadOnly(file);
    for (const char* sql : {kSelectAll, kSelectAllBackwards}) {
      try {
        Statement select = connection.prepare(sql);
        readRows(select, rows, &seen);
      } catch (const SqlError&) {
        // This pass reached a bad page; the other one comes from the other end.
      }
    }
  } catch (const SqlError&) {
    // Not even the first page reads: nothing to keep.
  }
  return rows;
}

PrefsDatabase::PrefsDatabase(Connection connection)
    : connection_(std::move(connection)),
      selectAll_(prepareOurs(connection_, kSelectAll)),
      upsert_(prepareOurs(connection_, kUpsert)),
      deleteOne_(prepareOurs(connection_, kDeleteOne)),
      deleteAll_(prepareOurs(connection_, kDeleteAll)) {}

namespace {

std::int64_t pragmaNumber(Connection& connection, const char* sql) {
  Statement query = connection.prepare(sql);
  const std::int64_t value = query.step() ? query.columnInt64(0) : 0;
  query.reset();
  return value;
}

// A random id for a new store's header, never 0 (the id of stores made before ids existed).
std::uint32_t newStoreId() {
  std::uint32_t id = 0;
  while (id == 0) sqlite3_randomness(sizeof id, &id);
  return id;
}

}  // namespace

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
  if (pragmaNumber(database.connection_, "PRAGMA application_id") == 0) {
    database.connection_.exec(
        fmt::format("PRAGMA application_id={}", static_cast<std::int32_t>(newStoreId())).c_str());
  }
  database.commits_ =
      static_cast<std::int32_t>(pragmaNumber(database.connection_, "PRAGMA user_version"));
  return database;
}

LoadedRows PrefsDatabase::loadAll() {
  LoadedRows rows;
  readRows(selectAll_, rows);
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

template <typename Change>
void PrefsDatabase::commitStamped(Change&& change) {
  requireFileInPlace();
  connection_.exec("BEGIN IMMEDIATE");
  try {
    change();
    commits_ = commits_ == std::numeric_limits<std::int32_t>::max() ? 1 : commits_ + 1;
    connection_.exec(fmt::format("PRAGMA user_version={}", commits_).c_str());
    connection_.exec("COMMIT");
  } catch (...) {
    sqlite3_exec(connection_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

void PrefsDatabase::put(std::string_view key, const PrefValue& value) {
  commitStamped([&] { putUnstamped(key, value); });
}

void PrefsDatabase::putUnstamped(std::string_view key, const PrefValue& value) {
  upsert_.bindText(1, key);
  upsert_.bindText(2, typeName(typeOf(value)));
  switch (typeOf(value)) {
    case PrefType::int32:
      upsert_.bindInt64(3, std::get<std::int32_t>(value));
      break;
    case PrefType::float32:
      upsert_.bindInt64(3, qv::bitCast<std::uint32_t>(std::get<float>(value)));
      break;
    case PrefType::string:
      upsert_.bindText(3, std::get<std::string>(value));
      break;
  }
  upsert_.run();
}

void PrefsDatabase::remove(std::string_view key) {
  commitStamped([&] {
    deleteOne_.bindText(1, key);
    deleteOne_.run();
  });
}

void PrefsDatabase::removeAll() {
  commitStamped([&] { deleteAll_.run(); });
}

}  // namespace qv::prefs::detail
