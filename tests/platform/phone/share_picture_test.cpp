/*
 * Checks that a shared picture ends up as a file in the chosen folder and that the text returned
 * is what really happened. The same text is left as the phone's notice, for a save as well as for
 * a failure. Each test works in a temporary folder of its own.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/phone/recording_phone.h"
#include "platform/phone/sdl_phone.h"

namespace qv::phone {
namespace {

namespace fs = std::filesystem;

class SharePicture : public ::testing::Test {
 protected:
  SharePicture() {
    std::string pattern = (fs::temp_directory_path() / "qv_share_XXXXXX").string();
    root = mkdtemp(pattern.data());
  }
  ~SharePicture() override { fs::remove_all(root); }
  static std::vector<std::uint8_t> bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // The empty braces are the end-of-stream iterator. A file that cannot be opened gives an empty
    // vector, which fails the comparison.
    return {std::istreambuf_iterator<char>(in), {}};
  }
  fs::path root;
  // Just a few bytes rather than a full image: the tests compare what was written byte for byte
  // and decode nothing.
  const PictureShare picture{"quorvale_m1_l3", "Share Via", {0x89, 'P', 'N', 'G', 1, 2, 3}};
};

TEST_F(SharePicture, TheDesktopKeepsEachPictureInItsOwnFileAndSaysWhere) {
  SdlPhone phone(PhoneSettings{});
  phone.setPictureFolder(root / "shares");  // made on the first share
  const std::string first = phone.sharePicture(picture);
  const std::string second = phone.sharePicture(picture);
  const fs::path a = root / "shares" / "quorvale_m1_l3.png";
  const fs::path b = root / "shares" / "quorvale_m1_l3-2.png";
  EXPECT_EQ(first, "Saved: " + a.string());
  EXPECT_EQ(second, "Saved: " + b.string()) << "a second share does not overwrite the first";
  EXPECT_EQ(bytesOf(a), picture.png);
  EXPECT_EQ(bytesOf(b), picture.png);
  EXPECT_EQ(phone.lastNotice().text, second);
  EXPECT_EQ(phone.lastNotice().serial, 2u);
}

TEST_F(SharePicture, ANameCannotLeaveTheFolder) {
  RecordingPhone phone;
  phone.setPictureFolder(root);
  PictureShare sneaky = picture;
  sneaky.name = "../../etc/x y";
  // Every dot, slash and space becomes an underscore, so `../../` turns into six of them and the
  // name can no longer climb out of the folder.
  EXPECT_EQ(phone.sharePicture(sneaky), "Saved: " + (root / "______etc_x_y.png").string());
  ASSERT_EQ(phone.pictures().size(), 1u);
  EXPECT_EQ(phone.pictures()[0].png, picture.png);
}

TEST_F(SharePicture, WithoutAFolderOrWhereNothingCanBeWrittenNothingIsClaimed) {
  RecordingPhone nowhere;
  EXPECT_EQ(nowhere.sharePicture(picture), "Pictures cannot be shared on this device");
  EXPECT_EQ(nowhere.lastNotice().text, "Pictures cannot be shared on this device");

  // A plain file stands where a parent folder is needed, so creating the folder below it fails.
  std::ofstream(root / "file") << "not a folder";
  RecordingPhone blocked;
  blocked.setPictureFolder(root / "file" / "shares");
  EXPECT_EQ(blocked.sharePicture(picture),
            "The picture could not be saved in " + (root / "file" / "shares").string());
  EXPECT_FALSE(fs::exists(root / "file" / "shares"));
}

}  // namespace
}  // namespace qv::phone
