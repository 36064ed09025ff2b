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
      image.set(x, y,
                {static_cast<std::uint8_t>(x * 50), static_cast<std::uint8_t>(y * 100), 7, 200});
    }
  }
  const std::string path = std::string(QV_BUILD_DIR) + "/render_image_test.png";
  ASSERT_TRUE(savePng(path, image));
  int w = 0;
  int h = 0;
  int channels = 0;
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

}  // namespace
}  // namespace qv::render
