/*
 * Opens PrefStore on files that were damaged or altered beforehand and checks what is kept, what
 * is moved and what is logged. A damaged store is moved aside unchanged and its readable rows go
 * into a fresh file; a harmless oddity leaves the store where it is. Files are prepared first and
 * the log capture starts after that, so the message counts cover only the open being tested.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fmt/format.h>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/prefs/pref_store.h"
#include "platform/prefs/temp_dir.h"

namespace qv::prefs {
namespace {

using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

constexpr int kSavedKeys = 300;  // enough rows to spread over several pages
// The damage offsets are computed from this. SQLite numbers pages from 1, so page 2 starts at 4096
// and page 3 at 8192.
constexpr std::uintmax_t kPageSize = 4096;
constexpr std::uintmax_t kFreelistTrunkOffset = 32;  // in the file header

std::filesystem::path prefsFile(const TempDir& dir) {
  return dir.path() / "prefs.sqlite3";
}

// The store closes on return, which leaves all rows in the main file and no log beside it. Each
// key ends in its own value, so a test can tell from a row alone whether it was read correctly.
void writeValidFile(const TempDir& dir) {
  PrefStore store = PrefStore::open(dir.path());
  for (int i = 0; i < kSavedKeys; ++i) store.setInt(fmt::format("LevelsComplete{}", i), i);
}

// The seed is fixed, so every run gets the same bytes.
std::string noise(std::size_t bytes) {
  std::string text(bytes, '\0');
  std::uint32_t state = 12345;
  for (char& c : text) {
    state = state * 1664525u + 1013904223u;
    // The top byte is used because the low bits of such a generator repeat after a few steps.
    c = static_cast<char>(state >> 24);
  }
  return text;
}

// Runs SQL on the file behind the store's back, as a hand edit or another program would.
void runSql(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  const int code = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  EXPECT_EQ(code, SQLITE_OK) << (message != nullptr ? message : "");
  // The message was allocated by SQLite and must be released by it; a null pointer is fine here.
  sqlite3_free(message);
  sqlite3_close(db);
}

// Companion logs are left out, so the result counts moved stores, one path for each. The directory
// order is unspecified.
std::vector<std::filesystem::path> asideFiles(const TempDir& dir) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("prefs.sqlite3.corrupt-") && !name.ends_with("-wal") &&
        !name.ends_with("-shm") && !name.ends_with("-journal")) {
      found.push_back(entry.path());
    }
  }
  return found;
}

// Replaces bytes in place, so the file keeps its length. The range must lie inside the file. A
// failed ASSERT leaves only this function, not the test that called it.
void overwrite(const std::filesystem::path& file, std::uintmax_t offset, std::string_view bytes) {
  std::string content = readBytes(file);
  ASSERT_GE(content.size(), offset + bytes.size());
  content.replace(offset, bytes.size(), bytes);
  writeBytes(file, content);
}

// Negative, so it cannot be mistaken for a real row count.
constexpr int kSomeKept = -1;  // more than none, fewer than were saved

struct DamageCase {
  const char* name;
  void (*damage)(const TempDir& dir);
  int kept;  // how many saved keys the fresh file starts with
};

// The lambdas capture nothing, so they convert to the plain function pointers of the struct;
// everything they need comes from the directory argument.
const DamageCase kDamageCases[] = {
    {"short garbage header", [](const TempDir& d) { writeBytes(prefsFile(d), "not a database"); },
     0},
    {"long garbage", [](const TempDir& d) { writeBytes(prefsFile(d), noise(8192)); }, 0},
    {"header cut short",
     [](const TempDir& d) {
       writeValidFile(d);
       // SQLite's file header is 100 bytes long, so 50 bytes cut it in the middle.
       std::filesystem::resize_file(prefsFile(d), 50);
     },
     0},
    {"truncated mid page",
     [](const TempDir& d) {
       writeValidFile(d);
       // Half of a whole number of pages is a multiple of 2048, so the extra 100 bytes make sure
       // that the cut never falls on a page boundary.
       std::filesystem::resize_file(prefsFile(d),
                                    std::filesystem::file_size(prefsFile(d)) / 2 + 100);
     },
     0},
    {"truncated at a page boundary",
     [](const TempDir& d) {
       writeValidFile(d);
       // More than three pages must exist, or cutting to two would not surely remove table data.
       ASSERT_GT(std::filesystem::file_size(prefsFile(d)), 3 * kPageSize);
       std::filesystem::resize_file(prefsFile(d), 2 * kPageSize);
     },
     0},
    {"damaged table page",
     [](const TempDir& d) {
       writeValidFile(d);
       std::string scribble;
       for (int i = 0; i < 16; ++i) scribble += "\xde\xad\xbe\xef";
       // The 64 bytes cover the start of page 2, including the header SQLite needs to read it. No
       // row survives this, while the same damage on page 3, in the last case, costs only part of
       // the rows.
       overwrite(prefsFile(d), kPageSize, scribble);
     },
     0},
    {"damaged free-page list (a plain read misses it; a later write would hit it)",
     [](const TempDir& d) {
       writeValidFile(d);
       {
         // Erasing 290 of the 300 keys frees pages and leaves 10 rows. The inner block closes the
         // store, so the changes are in the main file before its header is edited.
         PrefStore store = PrefStore::open(d.path());
         for (int i = 0; i < kSavedKeys - 10; ++i) store.erase(fmt::format("LevelsComplete{}", i));
       }
       // Points the list of free pages at a page number far beyond the end of the file.
       overwrite(prefsFile(d), kFreelistTrunkOffset, "\x7f\xff\xff\xff");
     },
     10},
    {"prefs table of another layout",
     [](const TempDir& d) {
       runSql(prefsFile(d), "CREATE TABLE prefs(a, b); INSERT INTO prefs VALUES(1, 2)");
     },
     0},
    {"damaged first leaf page (the rows after it still read)",
     [](const TempDir& d) {
       writeValidFile(d);
       std::string scribble;
       for (int i = 0; i < 16; ++i) scribble += "\xde\xad\xbe\xef";
       overwrite(prefsFile(d), 2 * kPageSize, scribble);
     },
     kSomeKept},
};

TEST(PrefsRecovery, DamagedFileIsMovedAsideAndItsReadableRowsMoveToAFreshFile) {
  for (const DamageCase& c : kDamageCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    c.damage(dir);
    // Taken before the open, to show later that the moved file is byte for byte the damaged one.
    const std::string damagedBytes = readBytes(prefsFile(dir));
    log::CaptureSink sink;
    std::size_t kept = 0;
    {
      PrefStore store = PrefStore::open(dir.path());
      if (c.kept == kSomeKept) {
        EXPECT_GT(store.size(), 0u);
        EXPECT_LT(store.size(), static_cast<std::size_t>(kSavedKeys));
      } else {
        EXPECT_EQ(store.size(), static_cast<std::size_t>(c.kept));
      }
      for (const PrefEntry& entry : store.entries()) {
        // For key "LevelsComplete17" the text must be "17", so a row whose key and value were
        // mixed up during the rescue is caught.
        EXPECT_EQ("LevelsComplete" + entry.text, entry.key) << "a kept row has its own value";
      }
      kept = store.size();
      EXPECT_TRUE(store.setInt("MyGold", 99));
    }
    const auto aside = asideFiles(dir);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readBytes(aside[0]), damagedBytes);
    // One message covers the whole recovery, and it must name the moved file so that the user can
    // find it.
    EXPECT_EQ(sink.size(), 1u);
    EXPECT_TRUE(sink.contains("is damaged"));
    EXPECT_TRUE(sink.contains(aside[0].string()));

    sink.clear();
    const PrefStore reopened = PrefStore::open(dir.path());
    EXPECT_EQ(reopened.getInt("MyGold"), 99);
    // Only MyGold was added: in the free-page case 10 kept rows give 11 here.
    EXPECT_EQ(reopened.size(), kept + 1) << "the kept rows were saved into the fresh file";
    EXPECT_EQ(sink.size(), 0u) << "the fresh file must not look damaged";
  }
}

// Round 1 overwrites the fresh file left by round 0. Both rounds may fall into the same second, so
// the moved files must not rely on the time stamp alone for distinct names.
TEST(PrefsRecovery, RepeatedDamageKeepsEveryAsideFile) {
  TempDir dir;
  for (int round = 0; round < 2; ++round) {
    writeBytes(prefsFile(dir), fmt::format("garbage round {}", round));
    PrefStore::open(dir.path());
  }
  const auto aside = asideFiles(dir);
  ASSERT_EQ(aside.size(), 2u);
  std::vector<std::string> contents = {readBytes(aside[0]), readBytes(aside[1])};
  // Sorted because the directory listing may return the files in either order.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"garbage round 0", "garbage round 1"}));
}

TEST(PrefsRecovery, ALogLeftByAnotherStoreIsNotReplayedIntoThisOne) {
  TempDir other;
  std::string foreignWal;
  {
    PrefStore theirs = PrefStore::open(other.path());
    for (int i = 0; i < 20; ++i) theirs.setInt(fmt::format("Theirs{}", i), i);
    // Taken while their store is open, as a crash would leave it.
    foreignWal = readBytes(prefsFile(other).string() + "-wal");
  }
  // Without a real log to plant, the rest of the test would pass without testing anything.
  ASSERT_FALSE(foreignWal.empty());
  TempDir dir;
  writeValidFile(dir);  // closed cleanly: no log of its own
  // SQLite pairs a log with a database by file name, so a log that is intact in itself could bring
  // the other store's pages into this one.
  writeBytes(prefsFile(dir).string() + "-wal", foreignWal);
  log::CaptureSink sink;
  {
    PrefStore store = PrefStore::open(dir.path());
    EXPECT_EQ(store.size(), static_cast<std::size_t>(kSavedKeys));
    EXPECT_FALSE(store.has("Theirs0"));
    EXPECT_EQ(store.getInt("LevelsComplete299"), 299);
    EXPECT_TRUE(store.setInt("MyGold", 5));
  }
  EXPECT_TRUE(sink.contains("written by another store"));
  EXPECT_TRUE(asideFiles(dir).empty()) << "the store itself stays in place";

  // The store's own log, as a crash leaves it, is replayed.
  TempDir crashed;
  {
    PrefStore store = PrefStore::open(dir.path());
    EXPECT_TRUE(store.setInt("MyGold", 6));
    for (const char* suffix : {"", "-wal"}) {
      // Both files are copied while the store is open, so the newest write is still in the log.
      // The main file may hold only the earlier 5; reading 6 from the copy shows that the log was
      // replayed.
      writeBytes(prefsFile(crashed).string() + suffix, readBytes(prefsFile(dir).string() + suffix));
    }
  }
  sink.clear();
  EXPECT_EQ(PrefStore::open(crashed.path()).getInt("MyGold"), 6);
  EXPECT_FALSE(sink.contains("another store")) << "its own log is never taken for a foreign one";
}

struct HarmlessCase {
  const char* name;
  void (*prepare)(const TempDir& dir);
  std::size_t expectedKeys;
  const char* expectedWarning;  // nullptr: the log stays silent
};

// SQLite takes a zero-length file for a new, empty database and ignores a log without a valid
// header, so neither is worth a warning. The last case adds five rows with an unknown type, an
// integer of 2^40, text as a float, a number as a string and a blob key; they are skipped and
// counted in one message.
const HarmlessCase kHarmlessCases[] = {
    {"zero-length file", [](const TempDir& d) { writeBytes(prefsFile(d), ""); }, 0, nullptr},
    {"garbage -wal beside a good file",
     [](const TempDir& d) {
       writeValidFile(d);
       writeBytes(prefsFile(d).string() + "-wal", noise(5000));
     },
     kSavedKeys, nullptr},
    {"rows this game cannot read",
     [](const TempDir& d) {
       writeValidFile(d);
       runSql(prefsFile(d),
              "INSERT INTO prefs VALUES('Weird', 'bool', 1), ('Huge', 'int', 1099511627776),"
              "('Wordy', 'float', 'half'), ('Numeric', 'string', 5), (X'00ff', 'int', 7)");
     },
     kSavedKeys, "5 unreadable row(s)"},
};

// The opposite of the damage test: whatever the oddity, no file is moved aside, the good rows stay
// and the store still accepts a write.
TEST(PrefsRecovery, HarmlessFilesAreKept) {
  for (const HarmlessCase& c : kHarmlessCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    c.prepare(dir);
    log::CaptureSink sink;
    PrefStore store = PrefStore::open(dir.path());
    EXPECT_EQ(store.size(), c.expectedKeys);
    // The zero-length case has no saved keys to look up.
    if (c.expectedKeys > 0) {
      EXPECT_EQ(store.getInt("LevelsComplete299"), 299);
    }
    EXPECT_FALSE(store.has("Weird"));
    if (c.expectedWarning == nullptr) {
      EXPECT_EQ(sink.size(), 0u);
    } else {
      EXPECT_TRUE(sink.contains(c.expectedWarning));
    }
    EXPECT_TRUE(asideFiles(dir).empty());
    EXPECT_TRUE(store.setFloat("Volume", 0.5f));
  }
}

}  // namespace
}  // namespace qv::prefs
