#pragma once
// Everything the game remembers between runs (coins, unlocked missions, owned vehicles, settings,
// daily reward state), one typed value per key.
//
// Reads come from an in-memory copy filled when the store opens: the driving controls read keys
// every frame, so a read is one hash lookup and never touches SQLite. Every write updates the copy
// and commits to the file before returning; there is nothing to flush.
//
// A store whose file cannot be written (full disk, read-only folder, another owner) still opens,
// with every value it can read, and says once in the log that progress cannot be saved. Writes
// then live in memory and are tried again, all of them, at each later write and retryUnsaved().
//
// Reading a key that was never written, or that holds another type, yields the caller's default:
// getInt on a key holding a string returns `def`, never a conversion.
//
// Not thread-safe for writes: use it from the game thread. Concurrent reads are fine.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/prefs/pref_value.h"
#include "platform/prefs/prefs_error.h"

namespace qv::prefs {

namespace detail {
class PrefsDatabase;
}

// The file inside the data folder.
inline constexpr std::string_view kPrefsFileName = "prefs.sqlite3";

class PrefStore {
 public:
  // Opens `dataDir`/prefs.sqlite3, creating the folder (and parents) and the file when missing.
  // A file that is not a database or is damaged is moved aside with a warning in the log, and the
  // store starts on a fresh file with every row that could still be read. A folder or a dangling
  // link in the file's place is moved aside the same way. Never fails: when nothing can be
  // written, the store holds what it could read and saving() is false.
  static PrefStore open(const std::filesystem::path& dataDir);

  PrefStore(PrefStore&&) noexcept;
  PrefStore& operator=(PrefStore&&) noexcept;
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;
  ~PrefStore();

  // The database file.
  [[nodiscard]] const std::filesystem::path& path() const { return path_; }

  [[nodiscard]] std::int32_t getInt(std::string_view key, std::int32_t def = 0) const;
  [[nodiscard]] float getFloat(std::string_view key, float def = 0.f) const;
  [[nodiscard]] std::string getString(std::string_view key, std::string_view def = {}) const;

  [[nodiscard]] bool has(std::string_view key) const;
  [[nodiscard]] std::optional<PrefType> typeOf(std::string_view key) const;
  // The stored value whatever its type; nullopt when the key is absent.
  [[nodiscard]] std::optional<PrefValue> value(std::string_view key) const;
  [[nodiscard]] std::size_t size() const { return values_.size(); }
  // Every key with its type and value text, sorted by key (byte order, so by code point).
  [[nodiscard]] std::vector<PrefEntry> entries() const;

  // Each setter replaces the key's value and type, in memory at once and in the file before it
  // returns. False when the file could not be written (logged as an error); the new value stays
  // in memory for this run either way.
  bool setInt(std::string_view key, std::int32_t value);
  bool setFloat(std::string_view key, float value);
  bool setString(std::string_view key, std::string_view value);
  bool set(std::string_view key, PrefValue value);

  // Same contract as the setters: removed from memory at once, false when the file kept it.
  bool erase(std::string_view key);
  bool resetAll();

  // False while the file cannot be written (since the store opened, or since a write failed);
  // saveProblem() then says why. Changes made meanwhile are kept in memory and saved when it
  // works again.
  [[nodiscard]] bool saving() const { return problem_.empty(); }
  [[nodiscard]] const std::string& saveProblem() const { return problem_; }
  // Writes every change that has not reached the file yet (the disk may have room again). True
  // when nothing is left unsaved.
  bool retryUnsaved();

 private:
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept {
      return std::hash<std::string_view>{}(key);
    }
  };
  using ValueMap = std::unordered_map<std::string, PrefValue, KeyHash, std::equal_to<>>;

  PrefStore(std::filesystem::path path, std::unique_ptr<detail::PrefsDatabase> database,
            ValueMap values);
  [[nodiscard]] const PrefValue* find(std::string_view key) const;
  bool commit(std::string_view key);
  bool reopen();
  void cannotSave(std::string_view why);

  std::filesystem::path path_;
  std::unique_ptr<detail::PrefsDatabase> database_;
  ValueMap values_;
  // Keys whose value in memory the file does not have yet (an erased key: absent from values_).
  std::set<std::string, std::less<>> unsaved_;
  bool unsavedReset_ = false;  // the file still holds rows resetAll() removed from memory
  std::string problem_;        // why the last write failed; empty while saving works
};

}  // namespace qv::prefs
