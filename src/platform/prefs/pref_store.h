#pragma once
// Everything the game remembers between runs (coins, unlocked missions, owned vehicles, settings,
// daily reward state), one typed value per key.
//
// Reads come from an in-memory copy filled when the store opens: the driving controls read keys
// every frame, so a read is one hash lookup and never touches SQLite. Every write updates the copy
// and commits to the file before returning; there is nothing to flush.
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
  // store starts empty. Throws PrefsError when the folder or file cannot be used at all.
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
  template <typename Write>
  bool commit(std::string_view what, std::string_view key, Write&& write);

  std::filesystem::path path_;
  std::unique_ptr<detail::PrefsDatabase> database_;
  ValueMap values_;
};

}  // namespace qv::prefs
