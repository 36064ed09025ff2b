/*
 * Exercises the store through its public calls: typed reads and defaults, reopening, listing,
 * removal, blocked paths, failing writes and moves. Several tests write inside an inner scope, so
 * the first store is destroyed before a second one opens the same folder and has to get its values
 * from the file. The tests about failures put a CaptureSink in place before the failing call,
 * since they also check what was logged.
 */
#include "platform/prefs/pref_store.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <csignal>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/log/log.h"
#include "platform/prefs/temp_dir.h"

namespace qv::prefs {
namespace {

using testing::TempDir;

// Reads `key` with the getter for `as`, with `def` when given and the no-default form otherwise.
PrefValue readAs(const PrefStore& store, const std::string& key, PrefType as,
                 const std::optional<PrefValue>& def) {
  // `def` must hold the alternative that matches `as`, or std::get throws. The stored value may
  // have any type, which is how the table tests mismatched reads.
  switch (as) {
    case PrefType::int32:
      return def ? store.getInt(key, std::get<std::int32_t>(*def)) : store.getInt(key);
    case PrefType::float32:
      return def ? store.getFloat(key, std::get<float>(*def)) : store.getFloat(key);
    case PrefType::string:
      return def ? store.getString(key, std::get<std::string>(*def)) : store.getString(key);
  }
  return {};
}

std::string show(const PrefValue& value) {
  return std::string(typeName(typeOf(value))) + " " + valueText(value);
}

// Writes are applied in order, so the same key listed twice means a replacement. `expected` holds
// the type that is read, not the type that was written.
struct ReadCase {
  const char* name;
  std::vector<std::pair<std::string, PrefValue>> writes;
  std::string key;
  PrefType readAs;
  // nullopt selects the getter without a default, which for a missing key is expected to give 0,
  // 0.f or an empty string.
  std::optional<PrefValue> def;
  PrefValue expected;
};

// A value of another type reads like a missing key and is not converted: the string "12" read as
// int gives the default -7, and 2.f read as int without a default gives 0. Strings with a NUL byte
// are built with an explicit length, because the plain literal would end at the NUL.
const std::vector<ReadCase> kReadCases = {
    {"int", {{"MyGold", 250}}, "MyGold", PrefType::int32, 7, 250},
    {"float", {{"Volume", 0.75f}}, "Volume", PrefType::float32, 1.f, 0.75f},
    {"string",
     {{"Madikit", std::string("owned")}},
     "Madikit",
     PrefType::string,
     std::string("no"),
     std::string("owned")},
    {"missing int gives the default", {}, "LevelsComplete3", PrefType::int32, 42, 42},
    {"missing int without default", {}, "LevelsComplete3", PrefType::int32, std::nullopt, 0},
    {"missing float without default", {}, "Volume", PrefType::float32, std::nullopt, 0.f},
    {"missing string without default", {}, "Car", PrefType::string, std::nullopt, std::string()},
    {"missing string gives the default",
     {},
     "Car",
     PrefType::string,
     std::string("Tarvex GT"),
     std::string("Tarvex GT")},
    {"int read as float gives the default",
     {{"MyGold", 3}},
     "MyGold",
     PrefType::float32,
     1.5f,
     1.5f},
    {"string read as int gives the default",
     {{"MyGold", std::string("12")}},
     "MyGold",
     PrefType::int32,
     -7,
     -7},
    {"float read as string gives the default",
     {{"Volume", 0.5f}},
     "Volume",
     PrefType::string,
     std::string("x"),
     std::string("x")},
    {"float read as int without default",
     {{"Volume", 2.f}},
     "Volume",
     PrefType::int32,
     std::nullopt,
     0},
    {"keys are case-sensitive", {{"MyGold", 5}}, "mygold", PrefType::int32, -1, -1},
    {"keys differing in case are distinct",
     {{"MyGold", 5}, {"MYGOLD", 6}},
     "MyGold",
     PrefType::int32,
     -1,
     5},
    {"replacing changes the type",
     {{"Tarvex GT", 1}, {"Tarvex GT", std::string("owned")}},
     "Tarvex GT",
     PrefType::string,
     std::nullopt,
     std::string("owned")},
    {"the old type then reads as default",
     {{"Tarvex GT", 1}, {"Tarvex GT", std::string("owned")}},
     "Tarvex GT",
     PrefType::int32,
     -1,
     -1},
    {"replacing keeps the last value",
     {{"MyGold", 1}, {"MyGold", 2}, {"MyGold", 3}},
     "MyGold",
     PrefType::int32,
     std::nullopt,
     3},
    {"unicode key", {{"Größe 車 🚗", 0.25f}}, "Größe 車 🚗", PrefType::float32, std::nullopt, 0.25f},
    {"key that looks like SQL",
     {{"x'); DROP TABLE prefs; --", 9}, {"other", 1}},
     "x'); DROP TABLE prefs; --",
     PrefType::int32,
     std::nullopt,
     9},
    {"table survives the SQL-looking key",
     {{"x'); DROP TABLE prefs; --", 9}, {"other", 1}},
     "other",
     PrefType::int32,
     std::nullopt,
     1},
    {"key with double quotes and ?1",
     {{"\"quoted\" ?1 :name", std::string("v")}},
     "\"quoted\" ?1 :name",
     PrefType::string,
     std::nullopt,
     std::string("v")},
    {"empty key", {{"", 4}}, "", PrefType::int32, std::nullopt, 4},
    {"string with a NUL byte",
     {{"blob", std::string("a\0b", 3)}},
     "blob",
     PrefType::string,
     std::nullopt,
     std::string("a\0b", 3)},
    {"negative zero float", {{"z", -0.f}}, "z", PrefType::float32, 1.f, -0.f},
    {"NaN payload float",
     {{"n", std::bit_cast<float>(0x7fc01234u)}},
     "n",
     PrefType::float32,
     std::nullopt,
     std::bit_cast<float>(0x7fc01234u)},
};

TEST(PrefStoreReads, TypesAndDefaultsLiveAndAfterReopen) {
  for (const ReadCase& c : kReadCases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, so no case can see keys left by an earlier one.
    TempDir dir;
    {
      PrefStore store = PrefStore::open(dir.path());
      for (const auto& [key, value] : c.writes) ASSERT_TRUE(store.set(key, value));
      const PrefValue live = readAs(store, c.key, c.readAs, c.def);
      // Plain == would not do: it takes -0.f and 0.f as equal, and a NaN as different from itself.
      EXPECT_TRUE(sameValue(live, c.expected)) << show(live) << " vs " << show(c.expected);
    }
    const PrefStore reopened = PrefStore::open(dir.path());
    const PrefValue stored = readAs(reopened, c.key, c.readAs, c.def);
    EXPECT_TRUE(sameValue(stored, c.expected)) << show(stored) << " vs " << show(c.expected);
  }
}

TEST(PrefStoreReopen, KeepsExtremeValuesBitExact) {
  // Values at the edges of their types, plus 0.1f, which has no exact binary form and could lose
  // its last bits in a trip through rounded text.
  const std::vector<std::pair<std::string, PrefValue>> values = {
      {"IntMin", std::numeric_limits<std::int32_t>::min()},
      {"IntMax", std::numeric_limits<std::int32_t>::max()},
      {"FloatMax", std::numeric_limits<float>::max()},
      {"FloatLowest", std::numeric_limits<float>::lowest()},
      {"FloatTiniest", std::numeric_limits<float>::denorm_min()},
      {"FloatTenth", 0.1f},
      {"FloatInfinity", -std::numeric_limits<float>::infinity()},
      {"LongString", std::string(200000, 'q')},
  };
  TempDir dir;
  {
    PrefStore store = PrefStore::open(dir.path());
    for (const auto& [key, value] : values) ASSERT_TRUE(store.set(key, value));
  }
  const PrefStore reopened = PrefStore::open(dir.path());
  // The keys are all different, so the count also shows that nothing extra was loaded.
  EXPECT_EQ(reopened.size(), values.size());
  for (const auto& [key, value] : values) {
    SCOPED_TRACE(key);
    const std::optional<PrefValue> stored = reopened.value(key);
    ASSERT_TRUE(stored.has_value());
    EXPECT_TRUE(sameValue(*stored, value)) << show(*stored);
  }
}

// A default-constructed string_view has no buffer at all; it must still mean "" in the file.
TEST(PrefStoreReopen, EmptyViewsAreEmptyStringsNotMissingValues) {
  TempDir dir;
  {
    PrefStore store = PrefStore::open(dir.path());
    ASSERT_TRUE(store.setString("Plate", std::string_view{}));
    ASSERT_TRUE(store.setInt(std::string_view{}, 5));
  }
  // Installed only for the reopening, so a size of 0 means that loading the empty key and the
  // empty value logged nothing.
  log::CaptureSink sink;
  const PrefStore reopened = PrefStore::open(dir.path());
  EXPECT_EQ(reopened.typeOf("Plate"), PrefType::string);
  // The default differs from "", so a value lost on the way to the file would show up as "unset".
  EXPECT_EQ(reopened.getString("Plate", "unset"), "");
  EXPECT_EQ(reopened.getInt("", -1), 5);
  EXPECT_EQ(sink.size(), 0u);
}

TEST(PrefStoreListing, EntriesAreSortedByKeyBytesWithTypedText) {
  TempDir dir;
  // The keys go in out of order, so the expected list cannot come from insertion order.
  PrefStore store = PrefStore::open(dir.path());
  store.setString("Tarvex GT", "owned");
  store.setInt("LevelsComplete3", -3);
  store.setFloat("Volume", 0.5f);
  store.setInt("Äpfel", 1);  // bytes above ASCII sort after every ASCII letter
  store.setInt("MyGold", 250);
  const std::vector<PrefEntry> expected = {
      {"LevelsComplete3", PrefType::int32, "-3"},
      {"MyGold", PrefType::int32, "250"},
      {"Tarvex GT", PrefType::string, "owned"},
      {"Volume", PrefType::float32, "0.5"},
      {"Äpfel", PrefType::int32, "1"},
  };
  EXPECT_EQ(store.entries(), expected);
  EXPECT_EQ(store.typeOf("Volume"), PrefType::float32);
  EXPECT_EQ(store.typeOf("volume"), std::nullopt);
}

TEST(PrefStoreRemoval, EraseAndResetLastAcrossReopen) {
  TempDir dir;
  {
    PrefStore store = PrefStore::open(dir.path());
    store.setInt("MyGold", 10);
    store.setInt("Keep", 1);
    store.setInt("AlsoGone", 2);
    EXPECT_TRUE(store.erase("MyGold"));
    // Erasing a key that was never written is a success: true means the change is saved, not that
    // something was removed.
    EXPECT_TRUE(store.erase("NeverWritten"));
    EXPECT_FALSE(store.has("MyGold"));
    EXPECT_EQ(store.getInt("MyGold", -1), -1);
  }
  {
    // This scope first checks that the erase reached the file, then resets. The open after it
    // checks that the reset reached the file as well.
    PrefStore store = PrefStore::open(dir.path());
    EXPECT_FALSE(store.has("MyGold"));
    EXPECT_EQ(store.getInt("Keep"), 1);
    EXPECT_TRUE(store.resetAll());
    EXPECT_EQ(store.size(), 0u);
  }
  EXPECT_TRUE(PrefStore::open(dir.path()).entries().empty());
}

TEST(PrefStoreOpen, CreatesMissingParentFolders) {
  TempDir dir;
  const auto nested = dir.path() / "a" / "b" / "quorvale";
  PrefStore store = PrefStore::open(nested);
  EXPECT_EQ(store.path(), nested / "prefs.sqlite3");
  EXPECT_TRUE(store.setInt("MyGold", 1));
  EXPECT_TRUE(std::filesystem::is_regular_file(store.path()));
}

// Compares only the start of the name, so whatever follows the dash may vary. Subfolders are not
// searched.
bool hasAsideFile(const std::filesystem::path& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with("prefs.sqlite3.corrupt-")) return true;
  }
  return false;
}

TEST(PrefStoreOpen, APathThatCannotBeAStoreIsSetAsideAndAFreshFileStarts) {
  struct Case {
    const char* name;
    // The lambdas below capture nothing, so they convert to this plain function pointer, with
    // their `auto` parameter becoming a path.
    void (*obstruct)(const std::filesystem::path& file);
  };
  // The two link cases differ for code that follows links: a dangling one looks as if nothing were
  // there, while the other looks like a folder.
  const Case cases[] = {
      {"a folder", [](const auto& f) { std::filesystem::create_directories(f / "inside"); }},
      {"a dangling link",
       [](const auto& f) { std::filesystem::create_symlink(f.string() + ".gone", f); }},
      {"a link to a folder",
       [](const auto& f) {
         std::filesystem::create_directory(f.string() + ".dir");
         std::filesystem::create_directory_symlink(f.string() + ".dir", f);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    c.obstruct(dir.path() / "prefs.sqlite3");
    log::CaptureSink sink;
    {
      PrefStore store = PrefStore::open(dir.path());
      EXPECT_TRUE(store.saving()) << store.saveProblem();
      EXPECT_TRUE(store.setInt("MyGold", 5));
    }
    EXPECT_TRUE(sink.contains("is not a file"));
    EXPECT_TRUE(hasAsideFile(dir.path()));
    // symlink_status does not follow links, so a link left in place would fail here even if it led
    // to a regular file.
    EXPECT_TRUE(std::filesystem::is_regular_file(
        std::filesystem::symlink_status(dir.path() / "prefs.sqlite3")));
    // Read by a new store, so the 5 must have reached the fresh file.
    EXPECT_EQ(PrefStore::open(dir.path()).getInt("MyGold"), 5);
  }
}

TEST(PrefStoreOpen, ADataFolderThatIsAFileOpensAStoreThatCannotSave) {
  TempDir dir;
  const auto dataDir = dir.path() / "data";
  // A regular file now stands where the data folder should be, so the folder cannot be created.
  // Opening must still return a usable store and not throw.
  testing::writeBytes(dataDir, "x");
  log::CaptureSink sink;
  PrefStore store = PrefStore::open(dataDir);
  EXPECT_FALSE(store.saving());
  EXPECT_NE(store.saveProblem().find(dataDir.string()), std::string::npos) << store.saveProblem();
  EXPECT_FALSE(store.setInt("MyGold", 3));
  EXPECT_EQ(store.getInt("MyGold"), 3) << "the value lasts for this run";
  // Both the open and the setInt run into the problem, yet the log line may appear only once.
  EXPECT_EQ(sink.count("progress cannot be saved"), 1u) << "said once, not at every write";
  EXPECT_EQ(testing::readBytes(dataDir), "x") << "nothing moved";
}

TEST(PrefStoreWrites, DeletedFileMakesSettersFailButMemoryKeepsValues) {
  TempDir dir;
  PrefStore store = PrefStore::open(dir.path());
  ASSERT_TRUE(store.setInt("MyGold", 1));
  // Removing an open file on POSIX drops only its name, and writes through the open handle still
  // succeed. The store has to notice this itself, or values would go into a file that nobody can
  // open again. The two suffixes are the side files of SQLite's WAL mode.
  for (const char* suffix : {"", "-wal", "-shm"}) {
    std::filesystem::remove(store.path().string() + suffix);
  }
  log::CaptureSink sink;
  EXPECT_FALSE(store.setInt("MyGold", 2));
  EXPECT_FALSE(store.setString("Car", "Tarvex GT"));
  // False because the removal could not be saved, although the key is gone from memory, as the
  // next line checks.
  EXPECT_FALSE(store.erase("MyGold"));
  EXPECT_FALSE(store.has("MyGold"));
  EXPECT_EQ(store.getString("Car"), "Tarvex GT");
  EXPECT_FALSE(store.saving());
  EXPECT_EQ(sink.count("progress cannot be saved"), 1u);
  EXPECT_TRUE(sink.contains("deleted or replaced"));
}

// A full disk, made real by a file size limit in a child process (the limit would hurt the
// test runner itself). The child reports through its exit code.
TEST(PrefStoreWrites, FullDiskMakesTheSetterFailAndTheFileKeepsTheOldValue) {
  TempDir dir;
  // This temporary store is destroyed at the end of the statement, so no open SQLite connection is
  // carried across the fork.
  PrefStore::open(dir.path()).setInt("MyGold", 7);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // By default SIGXFSZ ends the process. When it is ignored, a write past the limit fails with
    // an error that the store can handle.
    std::signal(SIGXFSZ, SIG_IGN);
    PrefStore store = PrefStore::open(dir.path());
    // The limit is 64 KiB and the string below is 1 MiB, so it cannot fit. The store is opened
    // first, so that the limit affects only the write.
    const rlimit limit{64UL * 1024, 64UL * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    log::CaptureSink sink;
    const std::string big(1 << 20, 'x');
    const bool failed = !store.setString("MyGold", big);
    const bool kept = store.getString("MyGold") == big;
    const bool logged = sink.contains("progress cannot be saved");
    // Each failure has its own bit, so exit code 5 means the setter succeeded and no log line
    // came. _exit also skips the destructor of `dir`, which would delete the folder that the
    // parent still reads.
    _exit((failed ? 0 : 1) | (kept ? 0 : 2) | (logged ? 0 : 4));
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: setter succeeded, 2: memory lost it, 4: no log line";
  const PrefStore reopened = PrefStore::open(dir.path());
  // The failed write would have replaced an int with a string, so reading 7 shows that both the
  // old value and its type survived.
  EXPECT_EQ(reopened.getInt("MyGold"), 7);
}

TEST(PrefStoreMove, MovedFromStoreRefusesWritesWithoutCrashing) {
  TempDir dir;
  PrefStore first = PrefStore::open(dir.path());
  first.setInt("MyGold", 3);
  PrefStore second = std::move(first);
  EXPECT_EQ(second.getInt("MyGold"), 3);
  EXPECT_TRUE(second.setInt("MyGold", 4));
  log::CaptureSink sink;
  // The moved-from store must refuse with false and a log line. The last check reads 4 from the
  // file, so this 5 did not get there.
  EXPECT_FALSE(first.setInt("MyGold", 5));  // NOLINT(bugprone-use-after-move): on purpose
  EXPECT_TRUE(sink.contains("moved from"));
  EXPECT_EQ(PrefStore::open(dir.path()).getInt("MyGold"), 4);
}

}  // namespace
}  // namespace qv::prefs
