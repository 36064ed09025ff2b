#pragma once
// Moving a damaged preferences file out of the way, so the game starts fresh without destroying
// what might still be rescued by hand.

#include <chrono>
#include <filesystem>
#include <string>

namespace qv::prefs::detail {

// "<file>.corrupt-YYYYMMDD-HHMMSS" in UTC, with ".2", ".3", ... added when an earlier aside file
// (or one of its -wal/-shm/-journal companions) already has that name.
std::filesystem::path asidePathFor(const std::filesystem::path& file,
                                   std::chrono::system_clock::time_point when);

// Renames `file` and any of its -wal, -shm and -journal companions to asidePathFor(file, when)
// (plus the same suffix). A companion left behind would be replayed into the fresh file, so one
// that cannot be renamed is deleted. Returns the new path of `file`; throws PrefsError when `file`
// itself cannot be moved.
std::filesystem::path moveAside(const std::filesystem::path& file,
                                std::chrono::system_clock::time_point when);

}  // namespace qv::prefs::detail
