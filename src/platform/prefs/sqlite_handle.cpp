/*
 * Turns SQLite result codes into SqlError exceptions and gives every raw handle an owner as soon
 * as SQLite returns it. The three ways of opening a file share one routine and differ in flags and
 * path form. A Connection prepares Statements; a Statement is bound, stepped, read column by
 * column and then reset for its next use.
 */
#include "platform/prefs/sqlite_handle.h"

#include <fmt/format.h>

namespace qv::prefs::detail {

namespace {

// Without a connection there is no last message to ask for, so the generic text for the code
// stands in.
std::string describe(sqlite3* db, int code) {
  const char* detail = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  return fmt::format("{} (SQLite code {})", detail, code);
}

}  // namespace

SqlError::SqlError(int code, const std::string& message)
    : std::runtime_error(message), code_(code) {}

bool SqlError::damagedFile() const {
  // Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
  // 0xff is 11, SQLITE_CORRUPT.
  const int primary = code_ & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

Connection Connection::openWith(const std::filesystem::path& file, int flags) {
  sqlite3* raw = nullptr;
  const int code = sqlite3_open_v2(file.c_str(), &raw, flags | SQLITE_OPEN_EXRESCODE, nullptr);
  // SQLite usually returns a handle even when opening fails; owning it before the check lets the
  // throw close it, after describe() has read its message.
  Connection connection(raw);
  if (code != SQLITE_OK) {
    throw SqlError(code, fmt::format("cannot open {}: {}", file.string(), describe(raw, code)));
  }
  return connection;
}

Connection Connection::open(const std::filesystem::path& file) {
  return openWith(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

Connection Connection::openReadOnly(const std::filesystem::path& file) {
  return openWith(file, SQLITE_OPEN_READONLY);
}

Connection Connection::openImmutable(const std::filesystem::path& file) {
  std::string uri = "file:";
  for (const char c : std::filesystem::absolute(file).string()) {
    // In a URI these three would start an escape, the query or the fragment, so "a#b" is written
    // "a%23b".
    if (c == '%' || c == '?' || c == '#') {
      uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    } else {
      uri += c;
    }
  }
  uri += "?immutable=1";
  return openWith(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
}

void Connection::exec(const char* sql) {
  const int code = sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr);
  if (code != SQLITE_OK)
    throw SqlError(code, fmt::format("{}: {}", sql, describe(db_.get(), code)));
}

Statement Connection::prepare(const char* sql) {
  sqlite3_stmt* raw = nullptr;
  const int code = sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  // A failed prepare leaves the pointer null, and a null unique_ptr finalizes nothing.
  Statement statement(raw);
  if (code != SQLITE_OK)
    throw SqlError(code, fmt::format("{}: {}", sql, describe(db_.get(), code)));
  return statement;
}

void Statement::bindText(int index, std::string_view text) {
  // SQLite binds NULL for a null pointer, but an empty view (which may have none) means "".
  const char* bytes = text.data() != nullptr ? text.data() : "";
  // SQLITE_TRANSIENT: SQLite keeps its own copy, so the caller's buffer may go away before step().
  const int code = sqlite3_bind_text64(statement_.get(), index, bytes, text.size(),
                                       SQLITE_TRANSIENT, SQLITE_UTF8);
  if (code != SQLITE_OK) fail(code);
}

void Statement::bindInt64(int index, std::int64_t value) {
  const int code = sqlite3_bind_int64(statement_.get(), index, value);
  if (code != SQLITE_OK) fail(code);
}

bool Statement::step() {
  const int code = sqlite3_step(statement_.get());
  if (code == SQLITE_ROW) return true;
  if (code == SQLITE_DONE) return false;
  fail(code);
}

void Statement::run() {
  try {
    while (step()) {
    }
  } catch (...) {
    // An unfinished statement could hold its locks and would carry old bindings into the next use.
    // The exception's text is already built, so resetting cannot change it.
    reset();
    throw;
  }
  reset();
}

void Statement::reset() {
  // The result is ignored because it only repeats the last step's error. Resetting keeps bindings,
  // hence the separate clearing call.
  sqlite3_reset(statement_.get());
  sqlite3_clear_bindings(statement_.get());
}

int Statement::columnType(int index) const {
  return sqlite3_column_type(statement_.get(), index);
}

std::int64_t Statement::columnInt64(int index) const {
  return sqlite3_column_int64(statement_.get(), index);
}

std::string Statement::columnText(int index) const {
  const auto* text = sqlite3_column_text(statement_.get(), index);
  // Must follow sqlite3_column_text, which may convert the value; the count is then that of the
  // UTF-8 text. Using it keeps embedded NUL bytes.
  const int bytes = sqlite3_column_bytes(statement_.get(), index);
  if (text == nullptr) return {};
  return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes));
}

void Statement::fail(int code) const {
  sqlite3* db = sqlite3_db_handle(statement_.get());
  throw SqlError(code, fmt::format("{}: {}", sqlite3_sql(statement_.get()), describe(db, code)));
}

}  // namespace qv::prefs::detail
