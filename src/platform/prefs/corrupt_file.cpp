/*
 * Moves a damaged preferences file out of the way under a name nobody uses yet. moveAside asks
 * asidePathFor for a free name built from the UTC time, renames the main file, then takes each
 * SQLite companion along under the same new base name. The main file goes first, so a failure
 * there throws before any companion has been touched.
 */
#include "platform/prefs/corrupt_file.h"

#include <fmt/format.h>

#include <array>
#include <ctime>
#include <system_error>

#include "platform/log/log.h"
#include "platform/prefs/prefs_error.h"

namespace qv::prefs::detail {

namespace {

constexpr std::array<const char*, 3> kCompanions = {"-wal", "-shm", "-journal"};
constexpr int kMaxSameSecond = 1000;

// Appends to the file name itself; the path operator / would add a new component instead.
std::filesystem::path withSuffix(const std::filesystem::path& file, const char* suffix) {
  return std::filesystem::path(file.string() + suffix);
}

// Whole seconds only, e.g. "20240309-070502", so two calls within one second give the same stamp
// and asidePathFor has to tell them apart.
std::string utcStamp(std::chrono::system_clock::time_point when) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  std::array<char, 32> text{};
  const std::size_t length = std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%S", &utc);
  return std::string(text.data(), length);
}

// A POSIX rename silently replaces an existing target, so a name counts as free only when neither
// it nor a companion of it exists. symlink_status does not follow links, so a dangling link also
// counts as taken.
bool nameTaken(const std::filesystem::path& candidate) {
  std::error_code ignored;
  if (std::filesystem::exists(std::filesystem::symlink_status(candidate, ignored))) return true;
  for (const char* companion : kCompanions) {
    if (std::filesystem::exists(
            std::filesystem::symlink_status(withSuffix(candidate, companion), ignored))) {
      return true;
    }
  }
  return false;
}

// An absent companion is normal and returns quietly. One that can be neither renamed nor deleted
// throws, although the main file has already moved by then.
void moveCompanion(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code error;
  if (!std::filesystem::exists(std::filesystem::symlink_status(from, error))) return;
  std::filesystem::rename(from, to, error);
  if (!error) return;
  log::warningf("prefs: could not move {} aside ({}); deleting it", from.string(), error.message());
  std::filesystem::remove(from, error);
  if (error) {
    throw PrefsError(fmt::format("cannot remove {} left by a damaged preferences file: {}",
                                 from.string(), error.message()));
  }
}

}  // namespace

std::filesystem::path asidePathFor(const std::filesystem::path& file,
                                   std::chrono::system_clock::time_point when) {
  const std::string base = file.string() + ".corrupt-" + utcStamp(when);
  std::filesystem::path candidate(base);
  // Numbering starts at 2 because the bare name is the first: with base and base.2 taken, the
  // result is base.3. The last name tried is base.1000; if that is taken too, the call throws.
  for (int attempt = 2; nameTaken(candidate); ++attempt) {
    if (attempt > kMaxSameSecond) {
      throw PrefsError(fmt::format("too many damaged preferences files named {}.*", base));
    }
    candidate = fmt::format("{}.{}", base, attempt);
  }
  return candidate;
}

std::filesystem::path moveAside(const std::filesystem::path& file,
                                std::chrono::system_clock::time_point when) {
  const std::filesystem::path aside = asidePathFor(file, when);
  std::error_code error;
  std::filesystem::rename(file, aside, error);
  if (error) {
    throw PrefsError(fmt::format("cannot move the damaged preferences file {} to {}: {}",
                                 file.string(), aside.string(), error.message()));
  }
  for (const char* companion : kCompanions) {
    moveCompanion(withSuffix(file, companion), withSuffix(aside, companion));
  }
  return aside;
}

}  // namespace qv::prefs::detail
