/*
 * Checks pixel storage and its edges: hex colour text, Image access, blending and blitting, the
 * single-channel AlphaImage, and PNG output. Most tests build a tiny image, change it and compare
 * single pixels with values worked out by hand. Colours are straight RGBA, so a colour channel is
 * not scaled by alpha unless premultiplied() is called. The PNG test reads the file back through
 * stb_image, so the writer is judged by an independent decoder.
 */
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cmath>
#include <filesystem>
#include <ostream>

#include "platform/raster/colour.h"
#include "platform/raster/image.h"
#include "platform/raster/png_io.h"
#include "platform/raster/raster_error.h"

namespace qv::raster {
namespace {

struct ColourCase {
  const char* text;
  std::optional<Rgba> expected;
};

void PrintTo(const ColourCase& c, std::ostream* os) {
  *os << '"' << c.text << '"';
}

class ColourText : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ColourText, ParsesOnlyTheTwoHexForms) {
  EXPECT_EQ(parseColour(GetParam().text), GetParam().expected);
  // Only the parsed value must survive formatting, not the spelling: upper-case input and input
  // without alpha may come back written differently.
  if (GetParam().expected) {
    EXPECT_EQ(parseColour(formatColour(*GetParam().expected)), GetParam().expected);
  }
}

// Six digits imply alpha 255 and eight carry it last, so 80 gives 128. The rejected texts have 3,
// 5 or 7 digits, no hash, a non-hex letter or a space. Cases are named by index because a test
// name cannot contain '#'.
INSTANTIATE_TEST_SUITE_P(
    Table, ColourText,
    ::testing::Values(ColourCase{"#ff8000", Rgba{255, 128, 0, 255}},
                      ColourCase{"#FF8000", Rgba{255, 128, 0, 255}},
                      ColourCase{"#0a0b0c80", Rgba{10, 11, 12, 128}},
                      ColourCase{"#00000000", Rgba{0, 0, 0, 0}}, ColourCase{"#fff", std::nullopt},
                      ColourCase{"ff8000", std::nullopt}, ColourCase{"#ff800", std::nullopt},
                      ColourCase{"#ff8000f", std::nullopt}, ColourCase{"#gg8000", std::nullopt},
                      ColourCase{"#ff 000", std::nullopt}, ColourCase{"", std::nullopt}),
    [](const auto& tc) { return "text" + std::to_string(tc.index); });

TEST(Image, OutOfRangeAccessIsHarmless) {
  Image img(4, 3, {1, 2, 3, 4});
  EXPECT_EQ(img.at(-1, 0), (Rgba{0, 0, 0, 0}));
  EXPECT_EQ(img.at(4, 0), (Rgba{0, 0, 0, 0}));
  img.set(99, 99, {9, 9, 9, 9});
  // (3, 2) is the last pixel of the 4x3 image and must still hold the fill after the stray write.
  EXPECT_EQ(img.at(3, 2), (Rgba{1, 2, 3, 4}));
  EXPECT_THROW(Image(-1, 4), RasterError);
  EXPECT_THROW(Image(4, kMaxImageSide + 1), RasterError);
}

TEST(Image, BlendingUsesStraightAlphaSourceOver) {
  Image img(2, 1, {0, 0, 255, 255});
  img.set(1, 0, {0, 0, 0, 0});
  // Coverage 0.5 times alpha 255 weighs source and destination equally: 255 * 0.5 = 127.5, rounded
  // to 128 in both red and blue.
  img.blendPixel(0, 0, {255, 0, 0, 255}, 0.5f);
  img.blendPixel(1, 0, {255, 0, 0, 255}, 0.5f);
  EXPECT_EQ(img.at(0, 0), (Rgba{128, 0, 128, 255}));
  EXPECT_EQ(img.at(1, 0), (Rgba{255, 0, 0, 128}));  // colour kept, only alpha partial
}

TEST(Image, BlitClipsAndBlends) {
  Image dst(4, 4, {0, 0, 0, 255});
  Image src(3, 3, {255, 255, 255, 255});
  src.set(1, 1, {255, 255, 255, 0});
  // Source (x, y) lands on (x - 1, y + 2), so source column 0 and row 2 fall outside, and the
  // clear pixel (1, 1) lands on (0, 3).
  dst.blit(src, -1, 2);
  EXPECT_EQ(dst.at(0, 2), (Rgba{255, 255, 255, 255}));
  EXPECT_EQ(dst.at(0, 3), (Rgba{0, 0, 0, 255}));  // the transparent source pixel
  EXPECT_EQ(dst.at(1, 3), (Rgba{255, 255, 255, 255}));
  EXPECT_EQ(dst.at(2, 2), (Rgba{0, 0, 0, 255}));
  Image copy(2, 2);
  copy.copyFrom(src, -1, -1);
  EXPECT_EQ(copy.at(0, 0).a, 0);  // copied verbatim, no blending
}

TEST(Image, PremultipliedScalesColourByAlpha) {
  Image img(1, 1, {255, 128, 0, 128});
  // 128 * 128 / 255 is about 64.3, stored as 64; alpha itself is unchanged.
  EXPECT_EQ(img.premultiplied().at(0, 0), (Rgba{128, 64, 0, 128}));
}

TEST(AlphaImage, ResizeKeepsPixelsAndSampleInterpolates) {
  AlphaImage a(2, 2);
  a.set(0, 0, 200);
  a.set(1, 0, 100);
  // The row length changes from 2 to 4, so old pixels must keep their coordinates, not their
  // offsets.
  a.resize(4, 8);
  EXPECT_EQ(a.at(0, 0), 200);
  EXPECT_EQ(a.at(1, 0), 100);
  EXPECT_EQ(a.at(3, 7), 0);
  EXPECT_NEAR(a.sample(0.5f, 0.5f), 200.0f / 255.0f, 1e-5f);
  // Pixel centres lie at half coordinates, so x = 1.0 is midway between 200 and 100.
  EXPECT_NEAR(a.sample(1.0f, 0.5f), 150.0f / 255.0f, 1e-5f);
  EXPECT_EQ(a.sample(-50.0f, 1e30f), 0.0f);
  // Converting NaN or a huge float to int is undefined in C++, so such coordinates need an answer
  // without that conversion.
  EXPECT_EQ(a.sample(std::nanf(""), 0.0f), 0.0f);
}

TEST(Png, WritesWhatItIsGivenAndReportsFailures) {
  Image img(3, 2, {10, 20, 30, 40});
  img.set(2, 1, {200, 100, 50, 255});
  const std::string path = std::string(QV_BUILD_DIR) + "/raster_png_test.png";
  writePng(img, path);
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  ASSERT_NE(data, nullptr);
  // 3 * 2 pixels of 4 bytes make 24; the ASSERT above stops the test before a null pointer is
  // read.
  EXPECT_EQ(std::vector<std::uint8_t>(data, data + 24), img.bytes());
  stbi_image_free(data);
  std::filesystem::remove(path);
  EXPECT_THROW(writePng(img, "/nonexistent-dir/x.png"), RasterError);
  EXPECT_THROW(writePng(Image(), path), RasterError);
}

}  // namespace
}  // namespace qv::raster
