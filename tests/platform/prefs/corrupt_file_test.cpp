/*
 * Checks how a damaged preferences file gets a new name beside the old one. asidePathFor only
 * chooses the name, from the file name, a UTC stamp and, if needed, a number; moveAside then
 * renames the file and its SQLite companions to it. The tests pass a fixed time, so the expected
 * names are constants.
 */
#include "platform/prefs/corrupt_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/prefs/temp_dir.h"

namespace qv::prefs::detail {
namespace {

using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

// 2024-03-05 07:08:09 UTC
const auto kWhen = std::chrono::system_clock::time_point(std::chrono::seconds(1709622489));

// Numbering starts at ".2" and goes up until a name is free. A lone "-wal" also makes its base
// name taken: SQLite finds a log by the database's name, so the moved file would otherwise be
// paired with a stranger's log.
TEST(AsideName, StampsUtcTimeAndSkipsTakenNames) {
  struct Case {
    const char* name;
    std::vector<std::string> existing;
    std::string expected;
  };
  const std::string base = "prefs.sqlite3.corrupt-20240305-070809";
  const std::vector<Case> cases = {
      {"free name", {}, base},
      {"earlier aside file", {base}, base + ".2"},
      {"two earlier aside files", {base, base + ".2"}, base + ".3"},
      {"only a leftover -wal of an earlier aside", {base + "-wal"}, base + ".2"},
      {"an older second does not matter", {"prefs.sqlite3.corrupt-20240305-070808"}, base},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    for (const std::string& name : c.existing) writeBytes(dir.path() / name, "old");
    EXPECT_EQ(asidePathFor(dir.path() / "prefs.sqlite3", kWhen), dir.path() / c.expected);
  }
}

// The plain name is occupied by "earlier", so main file and companions must all move to the ".2"
// base and stay a matching set. No "-shm" is written, and its absence must not stop the move or
// create one.
TEST(MoveAside, TakesCompanionFilesAlongAndKeepsEarlierAsideFiles) {
  TempDir dir;
  const auto file = dir.path() / "prefs.sqlite3";
  const std::string base = file.string() + ".corrupt-20240305-070809";
  writeBytes(base, "earlier");
  writeBytes(file, "main");
  writeBytes(file.string() + "-wal", "wal");
  writeBytes(file.string() + "-journal", "journal");

  const auto aside = moveAside(file, kWhen);

  EXPECT_EQ(aside.string(), base + ".2");
  EXPECT_EQ(readBytes(base), "earlier");
  EXPECT_EQ(readBytes(aside), "main");
  EXPECT_EQ(readBytes(aside.string() + "-wal"), "wal");
  EXPECT_EQ(readBytes(aside.string() + "-journal"), "journal");
  EXPECT_FALSE(std::filesystem::exists(aside.string() + "-shm"));
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    EXPECT_FALSE(std::filesystem::exists(file.string() + suffix)) << suffix;
  }
}

}  // namespace
}  // namespace qv::prefs::detail
