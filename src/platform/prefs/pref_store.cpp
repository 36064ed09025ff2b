#include "platform/prefs/pref_store.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <system_error>

#include "platform/log/log.h"
#include "platform/prefs/corrupt_file.h"
#include "platform/prefs/prefs_database.h"

namespace qv::prefs {

namespace {

using detail::PrefsDatabase;
using detail::SqlError;

struct Opened {
  std::unique_ptr<PrefsDatabase> database;
  detail::LoadedRows rows;
};

Opened openAndLoad(const std::filesystem::path& file) {
  auto database = std::make_unique<PrefsDatabase>(PrefsDatabase::open(file));
  detail::LoadedRows rows = database->loadAll();
  return Opened{std::move(database), std::move(rows)};
}

// A damaged file costs the player their progress but must never stop the game from starting.
Opened openRecovering(const std::filesystem::path& file) {
  try {
    return openAndLoad(file);
  } catch (const SqlError& error) {
    if (!error.damagedFile()) {
      throw PrefsError(
          fmt::format("cannot use preferences file {}: {}", file.string(), error.what()));
    }
    const auto aside = detail::moveAside(file, std::chrono::system_clock::now());
    log::warningf("prefs: {} is damaged ({}); moved it to {} and starting with empty preferences",
                  file.string(), error.what(), aside.string());
  }
  try {
    return openAndLoad(file);
  } catch (const SqlError& error) {
    throw PrefsError(
        fmt::format("cannot create a fresh preferences file {}: {}", file.string(), error.what()));
  }
}

void reportUnreadable(const std::filesystem::path& file, const std::vector<std::string>& keys) {
  if (keys.empty()) return;
  log::warningf("prefs: ignoring {} unreadable row(s) in {} (first key '{}'); they read as unset",
                keys.size(), file.string(), keys.front());
}

}  // namespace

PrefStore PrefStore::open(const std::filesystem::path& dataDir) {
  std::error_code error;
  std::filesystem::create_directories(dataDir, error);
  if (error) {
    throw PrefsError(
        fmt::format("cannot create data directory {}: {}", dataDir.string(), error.message()));
  }
  const std::filesystem::path file = dataDir / kPrefsFileName;
  Opened opened = openRecovering(file);
  reportUnreadable(file, opened.rows.unreadableKeys);
  ValueMap values;
  values.reserve(opened.rows.values.size());
  for (auto& [key, value] : opened.rows.values) values.emplace(std::move(key), std::move(value));
  return PrefStore(file, std::move(opened.database), std::move(values));
}

PrefStore::PrefStore(std::filesystem::path path, std::unique_ptr<detail::PrefsDatabase> database,
                     ValueMap values)
    : path_(std::move(path)), database_(std::move(database)), values_(std::move(values)) {}

PrefStore::PrefStore(PrefStore&&) noexcept = default;
PrefStore& PrefStore::operator=(PrefStore&&) noexcept = default;
PrefStore::~PrefStore() = default;

const PrefValue* PrefStore::find(std::string_view key) const {
  const auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

std::int32_t PrefStore::getInt(std::string_view key, std::int32_t def) const {
  const PrefValue* value = find(key);
  const auto* number = value != nullptr ? std::get_if<std::int32_t>(value) : nullptr;
  return number != nullptr ? *number : def;
}

float PrefStore::getFloat(std::string_view key, float def) const {
  const PrefValue* value = find(key);
  const auto* number = value != nullptr ? std::get_if<float>(value) : nullptr;
  return number != nullptr ? *number : def;
}

std::string PrefStore::getString(std::string_view key, std::string_view def) const {
  const PrefValue* value = find(key);
  const auto* text = value != nullptr ? std::get_if<std::string>(value) : nullptr;
  return text != nullptr ? *text : std::string(def);
}

bool PrefStore::has(std::string_view key) const {
  return find(key) != nullptr;
}

std::optional<PrefType> PrefStore::typeOf(std::string_view key) const {
  const PrefValue* value = find(key);
  if (value == nullptr) return std::nullopt;
  return prefs::typeOf(*value);
}

std::optional<PrefValue> PrefStore::value(std::string_view key) const {
  const PrefValue* stored = find(key);
  if (stored == nullptr) return std::nullopt;
  return *stored;
}

std::vector<PrefEntry> PrefStore::entries() const {
  std::vector<PrefEntry> list;
  list.reserve(values_.size());
  for (const auto& [key, value] : values_) {
    list.push_back(PrefEntry{key, prefs::typeOf(value), valueText(value)});
  }
  std::sort(list.begin(), list.end(),
            [](const PrefEntry& a, const PrefEntry& b) { return a.key < b.key; });
  return list;
}

template <typename Write>
bool PrefStore::commit(std::string_view what, std::string_view key, Write&& write) {
  if (!database_) {
    log::errorf("prefs: cannot {} '{}': this store was moved from", what, key);
    return false;
  }
  try {
    write(*database_);
    return true;
  } catch (const SqlError& error) {
    log::errorf("prefs: could not {} '{}' in {}: {}; the change lasts only until the game quits",
                what, key, path_.string(), error.what());
    return false;
  }
}

bool PrefStore::set(std::string_view key, PrefValue value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    it = values_.emplace(std::string(key), std::move(value)).first;
  } else {
    it->second = std::move(value);
  }
  return commit("save", key, [&](PrefsDatabase& db) { db.put(key, it->second); });
}

bool PrefStore::setInt(std::string_view key, std::int32_t value) {
  return set(key, value);
}
bool PrefStore::setFloat(std::string_view key, float value) {
  return set(key, value);
}
bool PrefStore::setString(std::string_view key, std::string_view value) {
  return set(key, std::string(value));
}

bool PrefStore::erase(std::string_view key) {
  if (const auto it = values_.find(key); it != values_.end()) values_.erase(it);
  // Delete from the file even when memory had no such key: an earlier failed erase may have left
  // the row there, and it would come back on the next start.
  return commit("erase", key, [&](PrefsDatabase& db) { db.remove(key); });
}

bool PrefStore::resetAll() {
  values_.clear();
  return commit("reset", "every key", [](PrefsDatabase& db) { db.removeAll(); });
}

}  // namespace qv::prefs
