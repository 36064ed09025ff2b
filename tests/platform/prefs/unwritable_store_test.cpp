// Stores that can be read but not written, made with real conditions where the machine allows:
// a small tmpfs filled to the last byte, the same tmpfs remounted read-only, and a store owned by
// another user. Mounting and changing user need root; elsewhere these tests skip.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/prefs/pref_store.h"
#include "platform/prefs/temp_dir.h"

namespace qv::prefs {
namespace {

using testing::TempDir;

// The keys are Key0 to Key10 with the values 100 to 110. The other-user test relies on this when
// it expects 110 in Key10.
constexpr int kKeys = 11;

// The store is closed on return, so the tests can fill, remount or damage the disk with no writer
// left open. A failed ASSERT leaves only this helper, not the calling test.
void writeKeys(const std::filesystem::path& dataDir) {
  PrefStore store = PrefStore::open(dataDir);
  for (int i = 0; i < kKeys; ++i) ASSERT_TRUE(store.setInt(fmt::format("Key{}", i), 100 + i));
}

// The default -1 lies outside 100 to 110, so a missing key cannot pass for a saved one.
void expectKeys(const PrefStore& store) {
  for (int i = 0; i < kKeys; ++i) EXPECT_EQ(store.getInt(fmt::format("Key{}", i), -1), 100 + i);
}

// A tmpfs of its own, so that filling it or making it read-only touches nothing else.
class SmallDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::mount("tmpfs", dir_.path().c_str(), "tmpfs", 0, "size=256k") != 0) {
      GTEST_SKIP() << "cannot mount a tmpfs here (needs root): " << std::strerror(errno);
    }
    // TearDown runs after a skip as well, and this flag keeps it from unmounting something that
    // was not mounted.
    mounted_ = true;
  }
  void TearDown() override {
    // MNT_DETACH unmounts even while something is still open on the disk. This happens before
    // `dir_` is destroyed, which then removes the folder underneath.
    if (mounted_) ::umount2(dir_.path().c_str(), MNT_DETACH);
  }

  [[nodiscard]] std::filesystem::path dataDir() const { return dir_.path() / "quorvale"; }
  [[nodiscard]] std::filesystem::path filler() const { return dir_.path() / "filler"; }

  void fillToTheLastByte() {
    std::FILE* out = std::fopen(filler().c_str(), "wb");
    ASSERT_NE(out, nullptr);
    const std::vector<char> block(4096, 'x');
    // A short count means that no further full block fits.
    while (std::fwrite(block.data(), 1, block.size(), out) == block.size()) {
    }
    std::fclose(out);
    // What is left of the last block still fits byte by byte.
    out = std::fopen((dir_.path() / "crumbs").c_str(), "wb");
    // On a full disk even creating this file may fail, and then there is nothing left to fill.
    if (out != nullptr) {
      // Without buffering each fputc is a write of its own, so EOF comes at the first byte that
      // does not fit. With a buffer, the calls would succeed in memory first.
      std::setvbuf(out, nullptr, _IONBF, 0);
      while (std::fputc('x', out) != EOF) {
      }
      std::fclose(out);
    }
  }
  void makeRoom() {
    std::filesystem::remove(filler());
    // Removing a file that does not exist is no error, so this also works when the crumbs file
    // could not be created.
    std::filesystem::remove(dir_.path() / "crumbs");
  }
  void remount(bool readOnly) {
    // MS_REMOUNT changes the flags of the existing mount and keeps its files. Linux refuses to go
    // read-only while a file is open for writing, so stores must be closed before remount(true).
    const unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
    ASSERT_EQ(::mount("tmpfs", dir_.path().c_str(), "tmpfs", flags, "size=256k"), 0)
        << std::strerror(errno);
  }

 private:
  TempDir dir_;
  bool mounted_ = false;
};

TEST_F(SmallDisk, AFullDiskStartsWithTheSavedValuesAndSavesOnceThereIsRoomAgain) {
  writeKeys(dataDir());
  fillToTheLastByte();
  log::CaptureSink sink;
  {
    PrefStore store = PrefStore::open(dataDir());
    expectKeys(store);
    EXPECT_FALSE(store.saving());
    EXPECT_FALSE(store.setInt("MyGold", 600));
    EXPECT_FALSE(store.setInt("Controls", 2));
    EXPECT_EQ(store.getInt("MyGold"), 600) << "the change lasts for this run";
    EXPECT_EQ(sink.count("progress cannot be saved"), 1u) << "said once";

    makeRoom();
    // No new value is written here: the retry alone must save both changes held in memory, which
    // the reopened store then confirms.
    EXPECT_TRUE(store.retryUnsaved());
    EXPECT_TRUE(store.saving());
    EXPECT_TRUE(sink.contains("saved again"));
  }
  const PrefStore reopened = PrefStore::open(dataDir());
  expectKeys(reopened);
  EXPECT_EQ(reopened.getInt("MyGold"), 600);
  EXPECT_EQ(reopened.getInt("Controls"), 2);
}

TEST_F(SmallDisk, AFullDiskInTheMiddleOfARunKeepsTheWriteForTheNextOne) {
  PrefStore store = PrefStore::open(dataDir());
  ASSERT_TRUE(store.setInt("MyGold", 1));
  fillToTheLastByte();
  const std::string big(64UL * 1024, 'x');  // needs pages the disk no longer has
  EXPECT_FALSE(store.setString("Big", big));
  EXPECT_FALSE(store.saving());
  makeRoom();
  EXPECT_TRUE(store.setInt("MyGold", 2)) << "the next write saves the earlier one too";
  // The first store is still open, but this one has its own memory, so both values must come from
  // the file.
  const PrefStore reopened = PrefStore::open(dataDir());
  EXPECT_EQ(reopened.getString("Big"), big);
  EXPECT_EQ(reopened.getInt("MyGold"), 2);
}

TEST_F(SmallDisk, AReadOnlyFolderStartsWithTheSavedValuesAndSavesWhenWritableAgain) {
  writeKeys(dataDir());
  remount(true);
  {
    log::CaptureSink sink;
    PrefStore store = PrefStore::open(dataDir());
    expectKeys(store);
    EXPECT_FALSE(store.saving());
    EXPECT_FALSE(store.setInt("MyGold", 700));
    EXPECT_EQ(sink.count("progress cannot be saved"), 1u);
    remount(false);
    // There is no explicit retry in this test: the write of Controls must also bring the refused
    // MyGold to the file.
    EXPECT_TRUE(store.setInt("Controls", 3));
    EXPECT_TRUE(store.saving());
  }
  const PrefStore reopened = PrefStore::open(dataDir());
  expectKeys(reopened);
  EXPECT_EQ(reopened.getInt("MyGold"), 700);
  EXPECT_EQ(reopened.getInt("Controls"), 3);
}

TEST_F(SmallDisk, ADamagedFileOnAReadOnlyFolderIsReadAsFarAsItGoesAndLeftInPlace) {
  writeKeys(dataDir());
  const auto file = dataDir() / kPrefsFileName;
  // The old bytes are read in full before writeBytes truncates the file. SQLite's header alone
  // takes 100 bytes, so 60 leave no key to recover, hence the size of 0 below. The damage has to
  // come before the read-only remount.
  testing::writeBytes(file, testing::readBytes(file).substr(0, 60));  // header cut short
  remount(true);
  PrefStore store = PrefStore::open(dataDir());
  EXPECT_FALSE(store.saving());
  EXPECT_EQ(store.size(), 0u);
  EXPECT_TRUE(std::filesystem::exists(file)) << "nothing can be moved on a read-only folder";
}

// A store of another user: readable, not writable. The child drops root and reports through
// its exit code.
TEST(OtherOwner, AStoreOwnedByAnotherUserIsReadButNotWritten) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  TempDir dir;
  writeKeys(dir.path());
  // mkdtemp creates the folder for its owner only. Others now get read and enter rights but no
  // write right, so the child can reach the file but cannot create anything beside it.
  std::filesystem::permissions(
      dir.path(), std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                      std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                      std::filesystem::perms::others_exec);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const gid_t nobodyGroup = 65534;
    // The user id goes last, because a process that has given up root may no longer change its
    // groups. Clearing the extra groups keeps root's memberships from granting access.
    if (::setgroups(0, nullptr) != 0 || ::setgid(nobodyGroup) != 0 || ::setuid(65534) != 0)
      _exit(8);
    PrefStore store = PrefStore::open(dir.path());
    const bool read = store.getInt("Key10", -1) == 110 && store.size() == kKeys;
    const bool refused = !store.saving() && !store.setInt("MyGold", 5);
    const bool kept = store.getInt("MyGold") == 5;
    // The bits add up, so 6 would mean that a write was not refused and that memory lost the value
    // as well.
    _exit((read ? 0 : 1) | (refused ? 0 : 2) | (kept ? 0 : 4));
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0)
      << "1: values not read, 2: a write was not refused, 4: memory lost it, 8: no user switch";
  // The parent reads the file again: the refused 5 must have stayed in the child's memory.
  EXPECT_FALSE(PrefStore::open(dir.path()).has("MyGold"));
}

}  // namespace
}  // namespace qv::prefs
