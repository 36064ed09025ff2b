#include "platform/prefs/pref_store.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <system_error>

#include "platform/log/log.h"
#include "platform/prefs/corrupt_file.h"
#include "platform/prefs/prefs_database.h"
#include "platform/prefs/storage_flush.h"
#include "platform/prefs/wal_owner.h"

namespace qv::prefs {

namespace {

using detail::LoadedRows;
using detail::PrefsDatabase;
using detail::SqlError;

struct Opened {
  std::unique_ptr<PrefsDatabase> database;  // null when the file cannot be written
  LoadedRows rows;
  bool rowsUnsaved = false;  // rescued from a damaged file: the fresh file does not have them yet
  std::string problem;       // why the file cannot be written
};

Opened openAndLoad(const std::filesystem::path& file) {
  auto database = std::make_unique<PrefsDatabase>(PrefsDatabase::open(file));
  LoadedRows rows = database->loadAll();
  return Opened{std::move(database), std::move(rows), false, {}};
}

// The file cannot be written: keep what can be read of it, so the player's coins and progress
// are there, and save nothing.
Opened readOnly(const std::filesystem::path& file, std::string problem) {
  Opened out;
  out.problem = std::move(problem);
  try {
    out.rows = detail::readRowsReadOnly(file);
  } catch (const SqlError& error) {
    if (error.damagedFile()) out.rows = detail::salvageRows(file);
  }
  return out;
}

// A folder, a dangling link or a device where the file should be can never be a store: it goes
// aside like a damaged file. A link to a file is used as it is.
void setAsideIfNotAFile(const std::filesystem::path& file) {
  std::error_code error;
  const auto entry = std::filesystem::symlink_status(file, error);
  if (!std::filesystem::exists(entry) || std::filesystem::is_regular_file(entry)) return;
  if (std::filesystem::is_regular_file(std::filesystem::status(file, error))) return;
  const auto aside = detail::moveAside(file, std::chrono::system_clock::now());
  log::warningf("prefs: {} is not a file; moved it to {} and starting a fresh file", file.string(),
                aside.string());
}

// A -wal left by another store would be replayed into this one: it goes aside, with the -shm
// index that describes it.
void setAsideForeignWal(const std::filesystem::path& file) {
  const std::filesystem::path wal(file.string() + "-wal");
  const auto storeId = detail::storeIdOf(file);
  std::error_code error;
  if (!storeId || !std::filesystem::exists(wal, error)) return;
  if (!detail::walBelongsElsewhere(wal, *storeId)) return;
  const std::filesystem::path aside(
      detail::asidePathFor(file, std::chrono::system_clock::now()).string() + "-wal");
  std::filesystem::rename(wal, aside, error);
  if (error) std::filesystem::remove(wal, error);
  if (error) {
    throw PrefsError(fmt::format("cannot remove {}, the log of another store: {}", wal.string(),
                                 error.message()));
  }
  std::filesystem::remove(file.string() + "-shm", error);
  log::warningf(
      "prefs: {} was written by another store; moved it to {} so that it is not "
      "replayed into this one",
      wal.string(), aside.string());
}

// A damaged file costs the player only the rows that cannot be read, and never stops the game
// from starting.
Opened recoverDamaged(const std::filesystem::path& file, const SqlError& damage) {
  LoadedRows kept = detail::salvageRows(file);
  std::filesystem::path aside;
  try {
    aside = detail::moveAside(file, std::chrono::system_clock::now());
  } catch (const PrefsError& error) {
    return Opened{nullptr, std::move(kept), false, error.what()};
  }
  log::warningf(
      "prefs: {} is damaged ({}); moved it to {} and starting a fresh file with the {} "
      "key(s) that could still be read",
      file.string(), damage.what(), aside.string(), kept.values.size());
  try {
    Opened fresh = openAndLoad(file);
    fresh.rows = std::move(kept);
    fresh.rowsUnsaved = true;
    return fresh;
  } catch (const SqlError& error) {
    return Opened{nullptr, std::move(kept), false,
                  fmt::format("cannot create a fresh file: {}", error.what())};
  }
}

Opened openRecovering(const std::filesystem::path& file) {
  try {
    setAsideIfNotAFile(file);
    setAsideForeignWal(file);
  } catch (const PrefsError& error) {
    return Opened{nullptr, {}, false, error.what()};
  }
  try {
    return openAndLoad(file);
  } catch (const SqlError& error) {
    if (error.damagedFile()) return recoverDamaged(file, error);
    return readOnly(file, error.what());
  }
}

std::string folderProblem(const std::filesystem::path& folder, const std::error_code& error) {
  return fmt::format("cannot create the data folder {}: {}", folder.string(), error.message());
}

void reportUnreadable(const std::filesystem::path& file, const std::vector<std::string>& keys) {
  if (keys.empty()) return;
  log::warningf("prefs: ignoring {} unreadable row(s) in {} (first key '{}'); they read as unset",
                keys.size(), file.string(), keys.front());
}

}  // namespace

PrefStore PrefStore::open(const std::filesystem::path& dataDir) {
  const std::filesystem::path file = dataDir / kPrefsFileName;
  std::error_code error;
  std::filesystem::create_directories(dataDir, error);
  Opened opened = error ? readOnly(file, folderProblem(dataDir, error)) : openRecovering(file);
  reportUnreadable(file, opened.rows.unreadableKeys);
  ValueMap values;
  values.reserve(opened.rows.values.size());
  for (auto& [key, value] : opened.rows.values) values.emplace(std::move(key), std::move(value));
  PrefStore store(file, std::move(opened.database), std::move(values));
  if (opened.rowsUnsaved) {
    for (const auto& [key, value] : store.values_) store.unsaved_.insert(key);
    store.retryUnsaved();
  } else if (!opened.problem.empty()) {
    store.cannotSave(opened.problem);
  }
  return store;
}

PrefStore::PrefStore(std::filesystem::path path, std::unique_ptr<detail::PrefsDatabase> database,
                     ValueMap values)
    : path_(std::move(path)), database_(std::move(database)), values_(std::move(values)) {}

PrefStore::PrefStore(PrefStore&&) noexcept = default;
PrefStore& PrefStore::operator=(PrefStore&&) noexcept = default;
PrefStore::~PrefStore() {
  // A last try for what could not be saved during the run: the disk may have room by now.
  if (database_ && (!unsaved_.empty() || unsavedReset_)) retryUnsaved();
}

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

void PrefStore::cannotSave(std::string_view why) {
  // Once per spell of failures: a full disk would otherwise log every coin and every setting.
  if (problem_.empty()) {
    log::warningf(
        "prefs: progress cannot be saved to {} ({}); the game goes on with what it "
        "could read and tries again at each save",
        path_.string(), why);
  }
  problem_ = why.empty() ? std::string("unknown failure") : std::string(why);
}

bool PrefStore::reopen() {
  if (path_.empty()) {
    cannotSave("this store was moved from");
    return false;
  }
  std::error_code folderError;
  std::filesystem::create_directories(path_.parent_path(), folderError);
  if (folderError) {
    cannotSave(folderProblem(path_.parent_path(), folderError));
    return false;
  }
  try {
    database_ = std::make_unique<PrefsDatabase>(PrefsDatabase::open(path_));
    return true;
  } catch (const SqlError& error) {
    cannotSave(error.what());
    return false;
  }
}

bool PrefStore::retryUnsaved() {
  if (saving() && unsaved_.empty() && !unsavedReset_) return true;
  if (!database_ && !reopen()) return false;
  try {
    if (unsavedReset_) {
      database_->removeAll();
      unsavedReset_ = false;
    }
    while (!unsaved_.empty()) {
      const auto key = unsaved_.begin();
      if (const PrefValue* value = find(*key)) {
        database_->put(*key, *value);
      } else {
        database_->remove(*key);
      }
      unsaved_.erase(key);
    }
  } catch (const SqlError& error) {
    cannotSave(error.what());
    return false;
  }
  flushStorage();
  if (!problem_.empty()) {
    log::infof("prefs: progress is saved again to {}", path_.string());
    problem_.clear();
  }
  return true;
}

bool PrefStore::commit(std::string_view key) {
  if (const auto it = unsaved_.find(key); it == unsaved_.end()) unsaved_.emplace(key);
  return retryUnsaved();
}

bool PrefStore::set(std::string_view key, PrefValue value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
  return commit(key);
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
  return commit(key);
}

bool PrefStore::resetAll() {
  values_.clear();
  unsaved_.clear();
  unsavedReset_ = true;
  return retryUnsaved();
}

}  // namespace qv::prefs
