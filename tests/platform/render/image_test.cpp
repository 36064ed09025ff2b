/*
 * Checks the pixel layout and edge rules of Image, the PNG writer and the mip chain builder. The
 * images are small enough to work out by hand, and the PNG test reads its file back through
 * stb_image, so the writer is judged by a separate decoder. Refusals are expected as a false or
 * empty result, with a log capture in scope where the message matters.
 */
#include "platform/render/image.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>

#include "platform/log/log.h"

namespace qv::render {
namespace {

TEST(Image, PixelsAreAddressedTopRowFirstAndClampedAtTheEdges) {
  Image image(3, 2, {0, 0, 0, 255});
  image.set(2, 0, {10, 20, 30, 40});
  image.set(5, 5, {1, 1, 1, 1});   // ignored
  // Four bytes a pixel, rows from the top: (2, 0) starts at byte (0 * 3 + 2) * 4 = 8.
  EXPECT_EQ(image.pixels[8], 10);  // third pixel of the first row
  EXPECT_EQ(image.at(2, 0), (Rgba8{10, 20, 30, 40}));
  EXPECT_EQ(image.at(9, -4), (Rgba8{10, 20, 30, 40}));
}

TEST(Image, ProblemsAreDescribed) {
  Image wrongSize(4, 4);
  wrongSize.pixels.pop_back();
  EXPECT_NE(describeImageProblem(wrongSize).find("bytes"), std::string::npos);
  EXPECT_NE(describeImageProblem(Image()).find("empty"), std::string::npos);
  EXPECT_EQ(describeImageProblem(Image(2, 2)), "");
  log::CaptureSink sink;
  EXPECT_TRUE(Image(-1, 4).empty());
  EXPECT_TRUE(sink.contains("not usable"));
}

TEST(SavePng, WritesAFileThatReadsBackToTheSamePixels) {
  Image image(5, 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) {
      // The largest products are 4 * 50 = 200 and 2 * 100 = 200, so the casts to a byte lose
      // nothing.
      image.set(x, y,
                {static_cast<std::uint8_t>(x * 50), static_cast<std::uint8_t>(y * 100), 7, 200});
    }
  }
  const std::string path = std::string(QV_BUILD_DIR) + "/render_image_test.png";
  ASSERT_TRUE(savePng(path, image));
  int w = 0;
  int h = 0;
  int channels = 0;
  // Asking for 4 channels makes the decoded buffer 5 * 3 * 4 = 60 bytes, laid out like
  // image.pixels.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(w, 5);
  EXPECT_EQ(h, 3);
  EXPECT_TRUE(std::equal(image.pixels.begin(), image.pixels.end(), data));
  stbi_image_free(data);
  std::filesystem::remove(path);
}

TEST(SavePng, RefusesInvalidImagesAndUnwritablePaths) {
  log::CaptureSink sink;
  EXPECT_FALSE(savePng(std::string(QV_BUILD_DIR) + "/never.png", Image()));
  EXPECT_FALSE(savePng("/nonexistent-folder/x.png", Image(2, 2)));
  EXPECT_TRUE(sink.contains("cannot write PNG"));
}

TEST(MipChain, HalvesDownToOnePixelAveragingEachTwoByTwo) {
  struct Case {
    int width, height;
    std::vector<std::pair<int, int>> sizes;  // of every level
  };
  const Case cases[] = {
      {4, 4, {{4, 4}, {2, 2}, {1, 1}}}, {8, 2, {{8, 2}, {4, 1}, {2, 1}, {1, 1}}}, {1, 1, {{1, 1}}}};
  for (const Case& c : cases) {
    const auto levels = mipChain(Image(c.width, c.height, {10, 20, 30, 255}));
    // Must stop here on a mismatch, as the loop indexes c.sizes by level.
    ASSERT_EQ(levels.size(), c.sizes.size()) << c.width << "x" << c.height;
    for (std::size_t i = 0; i < levels.size(); ++i) {
      EXPECT_EQ(levels[i].width, c.sizes[i].first);
      EXPECT_EQ(levels[i].height, c.sizes[i].second);
      EXPECT_TRUE(levels[i].valid());
      EXPECT_EQ(levels[i].at(0, 0), (Rgba8{10, 20, 30, 255})) << "a flat picture stays flat";
    }
  }
  // Four different pixels: the level below is their rounded mean, channel by channel; a
  // single row averages each pixel pair with itself clamped.
  Image quad(2, 2);
  quad.set(0, 0, {0, 0, 0, 0});
  quad.set(1, 0, {255, 1, 0, 0});
  quad.set(0, 1, {0, 1, 0, 0});
  quad.set(1, 1, {0, 0, 3, 255});
  // Red is 255 / 4 = 63.75, so 64; green is 2 / 4 = 0.5, so 1. Truncation would give 63 and 0.
  EXPECT_EQ(mipChain(quad).back().at(0, 0), (Rgba8{64, 1, 1, 64}));
  Image row(2, 1);
  row.set(0, 0, {0, 0, 0, 255});
  row.set(1, 0, {100, 0, 0, 255});
  EXPECT_EQ(mipChain(row).back().at(0, 0), (Rgba8{50, 0, 0, 255}));
  EXPECT_TRUE(mipChain(Image()).empty()) << "nothing for an empty picture";
}

}  // namespace
}  // namespace qv::render
