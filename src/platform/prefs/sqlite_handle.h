#pragma once
// Small owning wrappers over the SQLite C API, so the store never leaks a handle on an error path
// and never builds SQL out of user text: every value goes through a bound parameter.

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qv::prefs::detail {

// A failed SQLite call with its extended result code.
class SqlError : public std::runtime_error {
 public:
  SqlError(int code, const std::string& message);
  [[nodiscard]] int code() const { return code_; }
  // The file is not a database or its pages are damaged: only moving it aside helps.
  [[nodiscard]] bool damagedFile() const;

 private:
  int code_;
};

struct ConnectionCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

class Statement;

class Connection {
 public:
  // Opens (creating it if missing) the database file for reading and writing.
  static Connection open(const std::filesystem::path& file);
  // Opens an existing file for reading only: the fallback when it cannot be written (full disk,
  // read-only folder, another owner) and the way damaged files are salvaged.
  static Connection openReadOnly(const std::filesystem::path& file);
  // Reads the file as it lies, without locks, the -shm index or the -wal: the last way in when
  // even a read-only open fails (a full disk leaves no room for the -shm file). Commits still
  // waiting in the -wal are not seen.
  static Connection openImmutable(const std::filesystem::path& file);

  // Runs SQL that has no parameters (pragmas, schema) and discards any rows.
  void exec(const char* sql);
  Statement prepare(const char* sql);
  [[nodiscard]] sqlite3* get() const { return db_.get(); }

 private:
  explicit Connection(sqlite3* db) : db_(db) {}
  static Connection openWith(const std::filesystem::path& file, int flags);
  std::unique_ptr<sqlite3, ConnectionCloser> db_;
};

// A prepared statement that is reset and unbound after every use, ready for the next one.
class Statement {
 public:
  explicit Statement(sqlite3_stmt* statement) : statement_(statement) {}

  void bindText(int index, std::string_view text);
  void bindInt64(int index, std::int64_t value);
  // True while there is a row to read; false when done. Throws SqlError on failure.
  bool step();
  // Steps to completion, then resets: for statements that return no rows.
  void run();
  void reset();

  [[nodiscard]] int columnType(int index) const;
  [[nodiscard]] std::int64_t columnInt64(int index) const;
  [[nodiscard]] std::string columnText(int index) const;

 private:
  [[noreturn]] void fail(int code) const;
  std::unique_ptr<sqlite3_stmt, StatementFinalizer> statement_;
};

}  // namespace qv::prefs::detail
